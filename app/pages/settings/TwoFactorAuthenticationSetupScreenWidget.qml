pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The login's authenticator devices: a new device in two steps (the QR code
// of the secret the platform issued and the secret as text, then a code from
// the app) beside, or above on narrow windows, the devices already added.
CustomPageScaffold {
    id: page
    objectName: "twoFactorSetupScreen"

    readonly property TwoFactorAuthenticationSetupScreenModel model: setup
    readonly property bool large: WindowMetrics.windowSize.width >= 1080

    pageKey: RouteNames.twoFactorAuthenticationSetup
    pageName: RouteNames.twoFactorAuthenticationSetup
    appBar: appBarItem
    dismissBottomPlayer: true
    onTap: unfocusNode.forceActiveFocus()

    TwoFactorAuthenticationSetupScreenModel { id: setup; view: page }
    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; title: "2FA for account login" }

    component Heading: FFText {
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        font.capitalization: Font.AllUppercase
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14 })
    }
    component Field: TextFormFieldWrapper {
        id: wrapper
        property alias input: input
        property alias text: input.text
        property string hint
        signal edited(string text)
        width: parent ? parent.width : 0
        height: 46
        TextField {
            id: input
            FFFocusRing {}
            placeholderText: wrapper.hint
            placeholderTextColor: FFTheme.secondaryText
            verticalAlignment: TextInput.AlignVCenter
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 14
            selectByMouse: true
            EnterKey.type: Qt.EnterKeyDone
            background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
            onAccepted: input.focus = false
            onTextEdited: wrapper.edited(input.text)
        }
    }

    Rectangle {
        id: setupCard
        objectName: "setupCard"
        parent: setupColumnHolder
        width: parent ? parent.width : 0
        height: setupColumn.implicitHeight + 32
        radius: 16
        color: FFTheme.background1B
        Column {
            id: setupColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 14
            Heading {
                text: setup.isSetupInProgress ? "Scan this QR code in your authenticator app"
                                              : "Set up new app-based two factor authentication for account login"
            }
            Field {
                objectName: "deviceNameField"
                visible: !setup.isSetupInProgress
                hint: "Device name (optional)"
                text: setup.deviceName
                onEdited: typed => setup.deviceName = typed
            }
            DropupActionButton {
                objectName: "generateSecretButton"
                visible: !setup.isSetupInProgress
                text: "Generate QR code & secret"
                action: () => new Promise(done => setup.initiateSetup().then(done))
            }
            Rectangle {
                visible: setup.isSetupInProgress
                anchors.horizontalCenter: parent.horizontalCenter
                width: 250
                height: 250
                color: "white"
                QrCodeItem {
                    objectName: "totpQrCode"
                    anchors.fill: parent
                    anchors.margins: 10
                    text: setup.otpauthUrl
                }
            }
            Heading { visible: setup.isSetupInProgress; text: "Or enter the secret below manually" }
            Item {
                visible: setup.isSetupInProgress
                width: parent.width
                height: 36
                FFText {
                    objectName: "totpSecretText"
                    anchors.left: parent.left
                    anchors.right: copySecret.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: setup.totpSecret
                }
                Item {
                    id: copySecret
                    anchors.right: parent.right
                    width: 36
                    height: 36
                    FFIcon { anchors.centerIn: parent; name: "material-content-copy"; size: 20; color: FFTheme.primaryText }
                    FFTapArea { objectName: "copySecretTap"; anchors.fill: parent; ringRadius: 18; onActivated: setup.copySecret() }
                }
            }
            Field {
                objectName: "totpCodeField"
                visible: setup.isSetupInProgress
                hint: "Enter code from your authenticator app"
                text: setup.totpCode
                onEdited: typed => setup.totpCode = typed
            }
            DropupActionButton {
                objectName: "confirmSetupButton"
                visible: setup.isSetupInProgress
                accent: true
                text: "Confirm setup"
                action: () => new Promise(done => setup.confirmSetup().then(done))
            }
        }
    }
    Rectangle {
        id: devicesCard
        objectName: "devicesCard"
        // Beside the setup on large windows, below it otherwise.
        parent: page.large ? sideHolder : stackHolder
        width: parent ? parent.width : 0
        height: deviceColumn.implicitHeight + 32
        radius: 16
        color: FFTheme.background1B
        Column {
            id: deviceColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            Heading { text: "Your Authenticator Devices" }
            Repeater {
                model: setup.devices
                delegate: TOTPDeviceItemWidget {
                    required property authenticatorDevice modelData
                    required property int index
                    objectName: "totpDevice"
                    width: deviceColumn.width
                    device: modelData
                    deleteAction: () => new Promise(done => setup.askDeleteDevice(index, page).then(done))
                }
            }
            FFText {
                objectName: "noDevices"
                visible: !setup.isLoadingDevices && setup.devices.length === 0
                color: FFTheme.tertiary
                text: "No authenticator devices set up"
            }
        }
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        // Side by side on large windows, each scrolling on its own.
        Flickable {
            id: first
            objectName: "setupScroll"
            width: page.large ? page.width * 0.4 : parent.width
            height: parent.height
            contentHeight: firstColumn.implicitHeight + 20
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: firstColumn
                width: parent.width
                spacing: 16
                Item { id: setupColumnHolder; width: parent.width; height: setupCard.height }
                Item { id: stackHolder; visible: !page.large; width: parent.width; height: page.large ? 0 : devicesCard.height }
            }
        }
        Flickable {
            objectName: "devicesScroll"
            visible: page.large
            anchors.left: first.right
            anchors.leftMargin: 20
            anchors.right: parent.right
            height: parent.height
            contentHeight: devicesCard.height + 20
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Item { id: sideHolder; width: parent.width; height: devicesCard.height }
        }
    }
}
