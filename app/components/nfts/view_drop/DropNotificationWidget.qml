import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Before a private drop starts: the start-notice sign-up and the way into the
// access password sheet.
Rectangle {
    id: root

    property collectibleDrop drop
    property var refreshDrop: null

    width: parent ? parent.width : 300
    height: column.implicitHeight + 40
    radius: 32
    color: FFTheme.background1B

    DropNotificationModel { id: notification; view: root }

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 20
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Get notified when the drop starts!"
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
        }
        DropupActionButton {
            objectName: "getNotifiedButton"
            text: "Get Notified"
            action: () => { HapticFeedback.lightImpact(); return notification.signUp(root, root.drop) }
        }
        Text {
            objectName: "privateAccessLink"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Have a private access password?"
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 14
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    HapticFeedback.lightImpact()
                    notification.openPasswordSheet(root, root.drop, root.refreshDrop)
                }
            }
        }
    }
}
