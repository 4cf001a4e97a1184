import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Components

// The play queue page: its app bar when asked for, the song playing when the
// queue does not hold it, the queue with a reload, the empty block, and the
// Clear and Saved Playlists buttons.
Rectangle {
    id: root
    objectName: "playQueueScreen"

    property var showAppBar: null

    color: FFTheme.primaryBackground

    PlayQueueModel { id: queueModel }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        SubtitleAppBarWidget {
            visible: root.showAppBar === true
            Layout.fillWidth: true
            title: "Play Queue"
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
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 23
            Layout.preferredHeight: 23
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            EmptyListingsWidget {
                visible: !queueModel.loading && queueModel.shownCount === 0
                anchors.centerIn: parent
                message: queueModel.emptyText
                refreshAction: function() { queueModel.reload(false) }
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
