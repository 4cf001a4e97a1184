import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Where a short PLIM balance is topped up: the title, why, and the buy screen
// with the missing amount preset.
Item {
    id: root

    property string title: "Top up PLIM"
    property string subtitle: "Please top up PLIM to continue"
    property bool showSellOptions: false
    property var defaultPLIMToBuy: null

    DropupSheetFrame {
        FFText {
            objectName: "topUpTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: root.title
        }
        Item { width: 1; height: 12 }
        Text {
            objectName: "topUpSubtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.subtitle
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 13
        }
        Item { width: 1; height: 24 }
        DropupActionButton {
            objectName: "topUpBuyButton"
            accent: true
            text: "Buy PLIM"
            action: () => {
                Dropup.close()
                NavIntents.openBuyToken(root.defaultPLIMToBuy)
            }
        }
    }
}
