import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Shared

// The play-all control of the library: a 45-wide circle with a white border;
// a spinner while it starts the section's songs, pause while the library's
// songs play, play otherwise.
Item {
    id: root

    property LibraryScreenContentModel model: null

    implicitWidth: 45
    implicitHeight: 45

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.color: "white"
        border.width: 1.5

        FFSpinner {
            anchors.centerIn: parent
            width: 15
            height: 15
            visible: root.model && root.model.isStartingPlayback
        }
        MusicGlyph {
            objectName: "playAllGlyph"
            anchors.centerIn: parent
            visible: root.model && !root.model.isStartingPlayback
            name: root.model && root.model.playAllShowsPause ? "material-pause" : "material-play-arrow"
            size: 24
        }
    }

    FFTapArea {
        objectName: "playAllArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: root.model.playAll()
    }
}
