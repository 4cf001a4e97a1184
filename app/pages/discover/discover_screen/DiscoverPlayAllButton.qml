import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Discover

// The play-all control of discover: a 45-wide circle with a white rim; a
// spinner while the page's songs start, pause while they play, play otherwise.
Item {
    id: root

    property DiscoverScreenWidgetState model: null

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
            objectName: "discoverPlayAllGlyph"
            anchors.centerIn: parent
            visible: root.model && !root.model.isStartingPlayback
            name: root.model && root.model.playAllShowsPause ? "material-pause" : "material-play-arrow"
            size: 24
        }
    }

    FFTapArea {
        objectName: "discoverPlayAllArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: root.model.playAll()
    }
}
