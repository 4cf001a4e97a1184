import QtQuick
import Ondrix.Kit
import Ondrix.Common

// The invitation to verify one's identity, first in the settings list while
// the user is not verified; a tap opens the verification levels.
Item {
    id: root
    objectName: "kycRequiredCard"

    signal tapped()

    implicitHeight: column.implicitHeight + 32

    Rectangle { anchors.fill: parent; radius: 16; color: FFTheme.background1B }
    FFTapArea {
        objectName: "kycRequiredCardTap"
        anchors.fill: parent
        ringRadius: 16
        onActivated: root.tapped()
    }
    FFIcon {
        id: shield
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "ri-shield-check-line"
        size: 28
        color: FFTheme.primary
    }
    Column {
        id: column
        anchors.left: shield.right
        anchors.leftMargin: 14
        anchors.right: arrow.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        FFText {
            objectName: "kycRequiredCardTitle"
            width: parent.width
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 16 })
            text: "ID Verification"
        }
        FFText {
            width: parent.width
            wrapMode: Text.Wrap
            color: FFTheme.tertiary
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "fontWeight": 300 })
            text: "Please complete our identity verification process to enable additional security for your account"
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
