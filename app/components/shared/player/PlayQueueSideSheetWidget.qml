import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Components

// The play queue beside the desktop player: the title, a spinner while an
// empty queue loads, the queue's song rows (or "No songs in queue"), and
// Clear, Save and Saved Playlists.
Rectangle {
    id: root
    objectName: "playQueueSideSheet"

    color: FFTheme.primaryBackground
    radius: 28
    implicitWidth: 420
    implicitHeight: 500

    PlayQueueModel { id: queueModel; view: root; isSideSheet: true }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Text {
            text: "Play Queue"
            font.family: FFTheme.fontFamily
            font.pixelSize: 18
            font.weight: 500
            color: "white"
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
                objectName: "playQueueEmptyText"
                visible: !queueModel.loading && queueModel.count === 0
                anchors.centerIn: parent
                text: queueModel.emptyText
                font.family: FFTheme.fontFamily
                font.pixelSize: 13
                color: FFTheme.text7C
            }
            PlayQueueListWidget {
                anchors.fill: parent
                visible: queueModel.count > 0
                queueModel: queueModel
                compact: true
            }
        }
        PlayQueueActionsRow {
            visible: !queueModel.loading
            Layout.fillWidth: true
            queueModel: queueModel
            compact: true
        }
    }
}
