import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Where others send credits and collectibles: the account id as a QR code
// and as text with a copy action, and the association of a further token.
Item {
    id: root
    objectName: "receiveDropup"

    readonly property alias sheetModel: sheetModel
    readonly property alias model: sheetModel
    readonly property alias qrImage: qr
    readonly property alias associateButton: associate
    readonly property alias tokenField: tokenField

    ReceiveDropupModel { id: sheetModel; view: root }

    DropupSheetFrame {
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: "Receive"
        }
        Item { width: 1; height: 30 }
        Image {
            id: qr
            objectName: "receiveQr"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 250; height: 250
            source: sheetModel.qrSource
        }
        Item { width: 1; height: 40 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ondrix Credits Account ID"
            font.family: "RocGrotesk"; font.pixelSize: 14; color: "white"
        }
        Item { width: 1; height: 20 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            Text { objectName: "receiveAccountId"; text: sheetModel.accountId; font.family: "RocGrotesk"; font.pixelSize: 15; color: FFTheme.secondary }
            FFTapArea {
                objectName: "copyAccountId"
                width: 22; height: 22
                onActivated: sheetModel.copyAccountId()
                FFIcon { anchors.centerIn: parent; name: "material-content-copy"; size: 20; color: FFTheme.secondary }
            }
        }
        Item { width: 1; height: 40; visible: sheetModel.showAssociateField }
        Text {
            visible: sheetModel.showAssociateField
            text: "Enter token ID to associate"
            font.family: "RocGrotesk"; font.pixelSize: 14; color: "white"
        }
        Item { width: 1; height: 10; visible: sheetModel.showAssociateField }
        WalletTextField {
            id: tokenField
            objectName: "associateTokenField"
            visible: sheetModel.showAssociateField
            width: parent.width
            hint: "0.0.000000"
        }
        Item { width: 1; height: 20 }
        DropupActionButton {
            id: associate
            objectName: "associateButton"
            text: sheetModel.associateLabel
            action: () => new Promise(done => sheetModel.associate(tokenField.text).then(done))
        }
    }
}
