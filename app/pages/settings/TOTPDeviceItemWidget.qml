import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One authenticator device: its name, when it was added and last used, and
// "Delete device".
Item {
    id: root

    property authenticatorDevice device
    property var deleteAction: null

    implicitHeight: column.implicitHeight + 28

    Rectangle { anchors.fill: parent; radius: 14; color: FFTheme.background20 }
    Column {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10
        FFText {
            objectName: "deviceName"
            width: parent.width
            elide: Text.ElideRight
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15 })
            text: root.device.name
        }
        Item {
            width: parent.width
            height: Math.max(created.implicitHeight, lastUsed.implicitHeight)
            Column {
                id: created
                visible: root.device.created !== ""
                spacing: 2
                FFText { color: FFTheme.tertiary; text: "Created" }
                FFText { text: root.device.created }
            }
            Column {
                id: lastUsed
                visible: root.device.lastUsed !== ""
                anchors.right: parent.right
                spacing: 2
                FFText { anchors.right: parent.right; color: FFTheme.tertiary; text: "Last used" }
                FFText { anchors.right: parent.right; text: root.device.lastUsed }
            }
        }
        DropupActionButton {
            objectName: "deleteDeviceButton"
            width: GlobalConstants.isLargeScreen ? WindowMetrics.windowSize.width * 0.2 : parent.width
            anchors.right: GlobalConstants.isLargeScreen ? parent.right : undefined
            anchors.horizontalCenter: GlobalConstants.isLargeScreen ? undefined : parent.horizontalCenter
            text: "Delete device"
            action: root.deleteAction
        }
    }
}
