import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Components

// The play queue beside the desktop player: the title, the song playing when
// the queue does not hold it, the queue (or a spinner or "No songs in
// queue"), and Clear, Save and Saved Playlists.
Rectangle {
    id: root
    objectName: "playQueueSideSheet"

    color: FFTheme.primaryBackground
    implicitWidth: 420
    implicitHeight: 500

    PlayQueueModel { id: queueModel; isSideSheet: true }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Text {
            text: "Play Queue"
            font.pixelSize: 18
            font.weight: 500
            color: "white"
        }
        PlayQueueSongRowWidget {
            objectName: "playQueueCurrentSong"
            visible: queueModel.showsCurrentSong
            Layout.fillWidth: true
            title: queueModel.currentTitle
            artistName: queueModel.currentArtist
            artwork: queueModel.currentArtwork
            removable: false
        }
        FFSpinner {
            visible: queueModel.loading
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                visible: !queueModel.loading && queueModel.shownCount === 0
                anchors.centerIn: parent
                text: queueModel.emptyText
                font.pixelSize: 13
                color: FFTheme.text7C
            }
            PlayQueueListWidget {
                anchors.fill: parent
                visible: queueModel.count > 0
                queueModel: queueModel
            }
        }
        PlayQueueActionsRow {
            visible: !queueModel.loading
            Layout.fillWidth: true
            queueModel: queueModel
        }
    }
}
