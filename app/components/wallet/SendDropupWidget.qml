import QtQuick
import QtQuick.Controls.Basic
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

    CommaInputFormatter { id: amountCommas }

    // Keeps only digits and "." of an edited amount, the caret where it was.
    function filterAmount(input) {
        const text = input.text
        let kept = ""
        let caret = 0
        for (let i = 0; i < text.length; ++i) {
            const c = text[i]
            if ((c >= "0" && c <= "9") || c === ".") {
                kept += c
                if (i < input.cursorPosition)
                    ++caret
            }
        }
        if (kept !== text) {
            input.text = kept
            input.cursorPosition = caret
        }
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
        Row {
            width: parent.width
            spacing: 10
            Label { anchors.verticalCenter: parent.verticalCenter; text: "From Account" }
            SendTokenUserItemWidget {
                objectName: "sendFromProfile"
                visible: sheetModel.fromProfileName !== ""
                profile: sheetModel.fromProfileMap
            }
        }
        FFDropDown {
            objectName: "sendFromDropDown"
            width: parent.width
            height: 50
            options: sheetModel.fromAccountOptions
            hintText: "Select account to send from"
            controller: FormFieldController { value: sheetModel.fromAccountOptions.length ? sheetModel.fromAccountOptions[0] : null }
            onChanged: value => sheetModel.fromAccountChosen(value)
        }
        Row {
            width: parent.width
            spacing: 10
            Label { anchors.verticalCenter: parent.verticalCenter; text: "To Account"; objectName: "sendToLabel" }
            SendTokenUserItemWidget {
                objectName: "sendToProfile"
                visible: sheetModel.toProfileName !== ""
                profile: sheetModel.toProfileMap
            }
        }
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
            // Digits and "." only, then grouped as typed; the plain number is what is sent.
            onEdited: text => {
                root.filterAmount(amountField.input)
                amountCommas.apply(amountField.input)
                sheetModel.amountEdited(amountField.text)
            }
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
        Rectangle {
            width: parent.width
            height: Math.max(54, memoField.implicitHeight)
            radius: 27
            color: FFTheme.inputFieldBackground
            FFFocusRing { control: memoField; controlRadius: 27 }
            TextArea {
                id: memoField
                objectName: "sendMemoField"
                anchors.fill: parent
                leftPadding: 22
                rightPadding: 22
                topPadding: 16
                bottomPadding: 16
                background: null
                wrapMode: TextEdit.Wrap
                placeholderText: "Memo"
                placeholderTextColor: FFTheme.tertiary
                color: FFTheme.primaryText
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                selectByMouse: true
                // Enter ends the memo, as the other fields do; Shift+Enter breaks the line.
                Keys.onReturnPressed: event => {
                    if (event.modifiers & Qt.ShiftModifier) event.accepted = false
                    else memoField.focus = false
                }
                Keys.onEnterPressed: memoField.focus = false
            }
        }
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
        // The main action stays in view under the fields, however far they scroll.
        footer: DropupActionButton {
            id: sendButton
            objectName: "sendButton"
            text: "Send"
            action: () => new Promise(done => sheetModel.send(toField.text, amountField.text, memoField.text,
                                                              codeField.text, passwordField.text).then(done))
        }
    }
}
