import QtQuick
import Ondrix.Kit
import Ondrix.Common

// One verification level: its icon, title and description with a forward
// arrow, and under it the status line ("Verified", "Rejected" or "Awaiting
// Approval") with the "Redo" link when it is offered.
Item {
    id: root

    property string title
    property string description
    property string iconName
    property string statusText
    // "approved", "rejected", "pending", or "" for no status line.
    property string statusKind
    property bool showRedoButton: false
    readonly property alias tapArea: tap

    signal tapped()
    signal redoClicked()

    implicitHeight: panel.height + (status.visible ? status.height + 8 : 0)

    Rectangle {
        id: panel
        width: parent.width
        height: Math.max(60, texts.implicitHeight + 28)
        radius: 16
        color: GlobalConstants.isLargeScreen ? FFTheme.background19Transparent : FFTheme.background1B
        FFTapArea {
            id: tap
            objectName: "kycItemTap"
            anchors.fill: parent
            ringRadius: 16
            onActivated: root.tapped()
        }
        FFIcon {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 22
            color: FFTheme.primaryText
        }
        Column {
            id: texts
            anchors.left: icon.right
            anchors.leftMargin: 14
            anchors.right: arrow.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            FFText {
                objectName: "kycItemTitle"
                width: parent.width
                elide: Text.ElideRight
                maximumLineCount: 1
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15 })
                text: root.title
            }
            FFText {
                visible: root.description !== ""
                width: parent.width
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                maximumLineCount: 1
                color: FFTheme.tertiary
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "fontWeight": 300 })
                text: root.description
            }
        }
        FFIcon {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "ri-arrow-right-s-line"
            size: 20
            color: FFTheme.tertiary
        }
    }
    Item {
        id: status
        visible: root.statusKind !== ""
        anchors.top: panel.bottom
        anchors.topMargin: 8
        x: 52
        width: parent.width - x - 16
        height: 22
        FFText {
            objectName: "kycItemStatus"
            anchors.verticalCenter: parent.verticalCenter
            color: root.statusKind === "approved" ? FFTheme.amountGreen
                   : root.statusKind === "rejected" ? FFTheme.amountRed : FFTheme.secondaryText
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
            text: root.statusText
        }
        Item {
            visible: root.showRedoButton
            anchors.right: parent.right
            width: redoLabel.implicitWidth + 8
            height: parent.height
            FFText {
                id: redoLabel
                anchors.centerIn: parent
                color: FFTheme.primary
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
                text: "Redo"
            }
            FFTapArea {
                objectName: "kycRedoTap"
                anchors.fill: parent
                ringRadius: 8
                onActivated: root.redoClicked()
            }
        }
    }
}
