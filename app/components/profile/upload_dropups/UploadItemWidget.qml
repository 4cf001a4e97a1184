import QtQuick
import Ondrix.Kit

// One upload's row: the name, the status ("37%", "Success", "Failed") with a
// close control while it runs, and a bar of the share sent.
Item {
    id: root

    property string fileName
    property real uploadProgress: 0
    property bool uploadFailed: false
    property string statusText
    property bool cancellable: false
    signal cancel()

    width: parent ? parent.width : 300
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: 22
            FFText {
                objectName: "uploadRowName"
                anchors.left: parent.left
                anchors.right: status.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideMiddle
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": "white" })
                text: root.fileName
            }
            Row {
                id: status
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                FFText {
                    objectName: "uploadRowStatus"
                    anchors.verticalCenter: parent.verticalCenter
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                        "fontSize": 13,
                        "color": root.uploadFailed ? FFTheme.amountRed : "white"
                    })
                    text: root.statusText
                }
                FFIcon {
                    objectName: "uploadRowCancel"
                    visible: root.cancellable
                    anchors.verticalCenter: parent.verticalCenter
                    name: "ri-close-line"
                    size: 16
                    color: "white"
                    FFTapArea {
                        objectName: "uploadRowCancelTap"
                        anchors.fill: parent
                        anchors.margins: -6
                        onActivated: root.cancel()
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 6
            radius: 3
            color: FFTheme.accent4
            Rectangle {
                objectName: "uploadRowBar"
                height: parent.height
                radius: 3
                width: parent.width * Math.max(0, Math.min(1, root.uploadProgress))
                color: root.uploadFailed ? FFTheme.amountRed
                                         : (root.uploadProgress >= 1 ? FFTheme.amountGreen : FFTheme.primary)
                Behavior on width { NumberAnimation { duration: 100 } }
            }
        }
    }
}
