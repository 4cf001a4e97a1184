import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The wallet's action bar under the Credits and Collectibles tabs: Send
// (approved users), Receive and, on the Credits tab, the buy and sell
// options (its icon pulsing in colour) or the identity verification.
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

    // The free space goes between the buttons on the narrow Credits tab of
    // an approved user; elsewhere the buttons stand at a fixed gap.
    readonly property bool spread: !GlobalConstants.isLargeScreen && !isNFTsTab && approved
    readonly property real gap: isNFTsTab || GlobalConstants.isLargeScreen ? 50 : 20
    readonly property real inset: 20
    readonly property real buttonsWidth: (send.visible ? send.width : 0) + receive.width + (third.visible ? third.width : 0)
    readonly property int buttonCount: (send.visible ? 1 : 0) + 1 + (third.visible ? 1 : 0)

    // The approved third icon's colour: white to red, then blue to white,
    // forward in a second and back again while the bar lives.
    property real pulse
    readonly property color pulseColor: pulse < 0.5 ? Qt.tint(FFTheme.primaryText, root.faded(FFTheme.amountRed, pulse * 2))
                                                    : Qt.tint(FFTheme.pulseBlue, root.faded(FFTheme.primaryText, (pulse - 0.5) * 2))
    function faded(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }
    SequentialAnimation on pulse {
        running: root.approved && third.FFOnScreen.onScreen
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1000; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
        NumberAnimation { from: 1; to: 0; duration: 1000; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }

    color: FFTheme.primaryBackground
    implicitHeight: 10 + row.implicitHeight + 10

    Row {
        id: row
        objectName: "assetsActionRow"
        y: 10
        x: GlobalConstants.isLargeScreen || (!root.isNFTsTab && !root.spread) ? root.width - root.inset - width
           : root.isNFTsTab ? (root.width - width) / 2 : root.inset
        spacing: root.spread && root.buttonCount > 1
                 ? Math.max(root.gap, (root.width - 2 * root.inset - root.buttonsWidth) / (root.buttonCount - 1))
                 : root.gap

        BottomActionButtonItemWidget {
            id: send
            objectName: "sendButton"
            visible: root.approved
            label: "Send"
            ButtonIcon { button: send; name: "ri-arrow-right-up-line" }
            onTap: root.sendPressed()
        }
        BottomActionButtonItemWidget {
            id: receive
            objectName: "receiveButton"
            label: "Receive"
            ButtonIcon { button: receive; name: "ri-arrow-left-down-line" }
            onTap: root.receivePressed()
        }
        BottomActionButtonItemWidget {
            id: third
            objectName: "buyButton"
            visible: !root.isNFTsTab
            label: root.approved ? "Get PLIM credits" : "ID Verification"
            ButtonIcon {
                objectName: root.approved ? "buyButtonIcon" : "verifyButtonIcon"
                button: third
                name: root.approved ? "ri-arrow-up-down-line" : "ri-shield-check-line"
                color: root.approved ? root.pulseColor : FFTheme.primaryText
            }
            onTap: root.thirdPressed()
        }
    }

    // An icon in the middle of its button's box.
    component ButtonIcon: FFIcon {
        required property BottomActionButtonItemWidget button
        x: (button.width - width) / 2
        y: ((button.sizes ? button.sizes.boxHeight : 0) - height) / 2
        size: 14
        color: FFTheme.primaryText
    }
}
