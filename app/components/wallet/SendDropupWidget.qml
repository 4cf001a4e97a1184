import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Sends an amount of one of the wallet's tokens, or one serial of a
// collectible, to another ledger account.
Item {
    id: root
    objectName: "sendDropup"

    property string title
    property string recipientAccountId

    readonly property alias sheetModel: sheetModel
    readonly property alias model: sheetModel
    readonly property alias toField: toField
    readonly property alias amountField: amountField
    readonly property alias passwordField: passwordField
    readonly property alias codeField: codeField
    readonly property alias memoField: memoField
    readonly property alias sendButton: sendButton
    readonly property alias tokenDropDown: tokenDropDown

    SendDropupModel {
        id: sheetModel
        view: root
        title: root.title
        recipientAccountId: root.recipientAccountId
    }

    component Label: Text {
        font.family: "RocGrotesk"; font.pixelSize: 14; color: "white"
    }

    DropupSheetFrame {
        contentSpacing: 10
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: sheetModel.title !== "" ? sheetModel.title : "Send"
        }
        Label { text: "Token/Collectible" }
        FFDropDown {
            id: tokenDropDown
            objectName: "sendTokenDropDown"
            width: parent.width
            height: 50
            options: sheetModel.tokenOptions
            hintText: "Select a Token/Collectible to send"
            controller: FormFieldController {
                value: sheetModel.selectedToken >= 0 ? sheetModel.tokenOptions[sheetModel.selectedToken] : null
            }
            onChanged: value => sheetModel.selectToken(sheetModel.tokenOptions.indexOf(value))
        }
        Text {
            objectName: "sendBalance"
            visible: sheetModel.balanceText !== ""
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: sheetModel.balanceText
            font.family: "RocGrotesk"; font.pixelSize: 12; color: FFTheme.amountGreen
        }
        Label { text: "From Account" + (sheetModel.fromProfile.name ? "  ·  " + sheetModel.fromProfile.name : "") }
        FFDropDown {
            objectName: "sendFromDropDown"
            width: parent.width
            height: 50
            options: sheetModel.fromAccountOptions
            hintText: "Select account to send from"
            controller: FormFieldController { value: sheetModel.fromAccountOptions.length ? sheetModel.fromAccountOptions[0] : null }
            onChanged: value => sheetModel.fromAccountChosen(value)
        }
        Label { text: "To Account" + (sheetModel.toProfile.name ? "  ·  " + sheetModel.toProfile.name : "") ; objectName: "sendToLabel" }
        WalletTextField {
            id: toField
            objectName: "sendToField"
            width: parent.width
            hint: "0.0.000000"
            text: root.recipientAccountId
            enabledInput: root.recipientAccountId === ""
            onEdited: text => sheetModel.recipientEdited(text)
        }
        Label { text: "Amount"; visible: !sheetModel.isCollectibleSelected }
        WalletTextField {
            id: amountField
            objectName: "sendAmountField"
            visible: !sheetModel.isCollectibleSelected
            width: parent.width
            hint: "Enter amount"
            validator: RegularExpressionValidator { regularExpression: /[0-9.,]*/ }
            onEdited: text => sheetModel.amountEdited(text)
            Column {
                Text { anchors.right: parent.right; text: sheetModel.symbolText; font.family: "RocGrotesk"; font.pixelSize: 12; color: FFTheme.tertiary }
                Text { objectName: "sendAmountUsd"; anchors.right: parent.right; visible: sheetModel.amountUsdText !== ""; text: sheetModel.amountUsdText; font.family: "RocGrotesk"; font.pixelSize: 10; color: FFTheme.amountGreen }
            }
        }
        Row {
            visible: sheetModel.isCollectibleSelected
            spacing: 8
            Label { text: "Collectible Serial Number" }
            FFSpinner { visible: sheetModel.loadingSerials; width: 14; height: 14; strokeWidth: 2 }
        }
        FFDropDown {
            objectName: "sendSerialDropDown"
            visible: sheetModel.isCollectibleSelected && !sheetModel.loadingSerials && sheetModel.serialOptions.length > 1
            width: parent.width
            height: 50
            options: sheetModel.serialOptions
            hintText: "Select collectible serial number"
            controller: FormFieldController { value: sheetModel.selectedSerial !== "" ? sheetModel.selectedSerial : null }
            onChanged: value => sheetModel.selectSerial(value)
        }
        Text {
            visible: sheetModel.isCollectibleSelected && !sheetModel.loadingSerials && sheetModel.serialOptions.length === 0
            text: "No serial numbers available"
            font.family: "RocGrotesk"; font.pixelSize: 12; color: FFTheme.tertiary
        }
        Label { text: "Memo (optional)" }
        WalletTextField { id: memoField; objectName: "sendMemoField"; width: parent.width; hint: "Memo" }
        Item {
            visible: sheetModel.twoFactorOn
            width: parent.width
            height: 30
            Label { anchors.verticalCenter: parent.verticalCenter; text: "Email code" }
            FFTapArea {
                objectName: "sendCodeButton"
                anchors.right: parent.right
                width: pill.width; height: 28
                onActivated: sheetModel.sendCode()
                Rectangle {
                    id: pill
                    width: pillText.implicitWidth + 24; height: 28; radius: 14
                    color: FFTheme.background19
                    Text { id: pillText; anchors.centerIn: parent; visible: !sheetModel.sendingCode; text: (sheetModel.codeSent ? "Resend" : "Send") + " code"; font.family: "RocGrotesk"; font.pixelSize: 12; color: "white" }
                    FFSpinner { anchors.centerIn: parent; visible: sheetModel.sendingCode; width: 14; height: 14; strokeWidth: 2 }
                }
            }
        }
        WalletTextField { id: codeField; objectName: "sendEmailCodeField"; visible: sheetModel.twoFactorOn; width: parent.width; hint: "Enter code sent to your email" }
        Label { text: "Current Password" }
        WalletTextField {
            id: passwordField
            objectName: "sendPasswordField"
            width: parent.width
            hint: "Enter your password"
            secret: !eye.shown
            FFTapArea {
                id: eye
                property bool shown: false
                focusable: false
                width: 24; height: 24
                onActivated: shown = !shown
                FFIcon { anchors.centerIn: parent; name: eye.shown ? "material-visibility" : "material-visibility-off"; color: FFTheme.tertiary; size: 16 }
            }
        }
        Text {
            objectName: "sendUnknownResult"
            visible: sheetModel.resultUnknown
            width: parent.width
            wrapMode: Text.Wrap
            text: sheetModel.unknownResultText
            font.family: "RocGrotesk"; font.pixelSize: 12; color: FFTheme.amountRed
        }
        Item { width: 1; height: 10 }
        DropupActionButton {
            id: sendButton
            objectName: "sendButton"
            text: "Send"
            action: () => new Promise(done => sheetModel.send(toField.text, amountField.text, memoField.text,
                                                              codeField.text, passwordField.text).then(done))
        }
    }
}
