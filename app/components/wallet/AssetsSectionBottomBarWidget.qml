import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The wallet's action bar under the Credits and Collectibles tabs: Send
// (approved users), Receive and, on the Credits tab, the buy and sell
// options or the identity verification.
Rectangle {
    id: root
    objectName: "assetsSectionBottomBar"

    property bool isNFTsTab: false
    property bool approved: false
    signal sendPressed()
    signal receivePressed()
    signal thirdPressed()

    readonly property alias sendButton: send
    readonly property alias receiveButton: receive
    readonly property alias buyButton: third

    color: FFTheme.primaryBackground
    implicitHeight: 80

    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: GlobalConstants.isLargeScreen || !root.isNFTsTab ? parent.right : undefined
        anchors.rightMargin: 20
        anchors.horizontalCenter: !GlobalConstants.isLargeScreen && root.isNFTsTab ? parent.horizontalCenter : undefined
        spacing: root.isNFTsTab || GlobalConstants.isLargeScreen ? 50 : 20

        WalletActionButton { id: send; objectName: "sendButton"; visible: root.approved; label: "Send"; icon: "ri-arrow-right-up-line"; onActivated: root.sendPressed() }
        WalletActionButton { id: receive; objectName: "receiveButton"; label: "Receive"; icon: "ri-arrow-left-down-line"; onActivated: root.receivePressed() }
        WalletActionButton {
            id: third
            objectName: "buyButton"
            visible: !root.isNFTsTab
            label: root.approved ? "Get PLIM credits" : "ID Verification"
            icon: root.approved ? "ri-arrow-up-down-line" : "ri-shield-check-line"
            onActivated: root.thirdPressed()
        }
    }
}
