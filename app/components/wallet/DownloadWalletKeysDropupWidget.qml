import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The wallet keys: a code is e-mailed, then the platform's archive is saved
// where the user chooses.
Item {
    id: root
    objectName: "downloadWalletKeysDropup"

    readonly property alias sheetModel: sheetModel
    readonly property alias model: sheetModel
    readonly property alias codeField: code
    readonly property alias button: button

    DownloadWalletKeysDropupModel { id: sheetModel; view: root }

    DropupSheetFrame {
        contentSpacing: 20
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: "Download Wallet Keys"
        }
        Text {
            visible: sheetModel.codeSent && !sheetModel.keysSaved
            text: "Enter verification code"
            font.family: "RocGrotesk"; font.pixelSize: 14; color: "white"
        }
        WalletTextField {
            id: code
            objectName: "keysCodeField"
            visible: sheetModel.codeSent && !sheetModel.keysSaved
            width: parent.width
            hint: "Enter code"
        }
        FFTapArea {
            objectName: "resendKeysCode"
            visible: sheetModel.codeSent && !sheetModel.keysSaved
            width: resend.implicitWidth; height: resend.implicitHeight
            onActivated: sheetModel.resendCode()
            Text { id: resend; text: "Resend verification code"; font.family: "RocGrotesk"; font.pixelSize: 12; color: FFTheme.tertiary }
        }
        Text {
            visible: sheetModel.keysSaved
            text: "Success!"
            font.family: "RocGrotesk"; font.pixelSize: 18; color: FFTheme.amountGreen
        }
        Text {
            objectName: "keysSavedText"
            visible: sheetModel.keysSaved
            width: parent.width
            wrapMode: Text.WrapAnywhere
            text: "Keys saved at " + sheetModel.savedFilePath
            font.family: "RocGrotesk"; font.pixelSize: 12; color: FFTheme.tertiary; lineHeight: 2
        }
        DropupActionButton {
            id: button
            objectName: "keysButton"
            visible: !sheetModel.keysSaved
            text: sheetModel.codeSent ? "Download Keys" : "Send Verification Code"
            action: () => new Promise(done => sheetModel.press(code.text).then(done))
        }
    }
}
