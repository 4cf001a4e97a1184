import QtQuick
import Ondrix

// Asks the user to top up PLIM: the title, the subtitle with the missing
// amount, and the amount to buy. It returns nothing; the opener reads the
// balance again when it closes.
Item {
    id: root

    property string title
    property string subtitle
    property bool showSellOptions: false
    property var defaultPLIMToBuy: null

    DropupSheetFrame {
        FFText {
            objectName: "topUpTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            font.pixelSize: 22
        }
        Item { width: 1; height: 12 }
        FFText {
            objectName: "topUpSubtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.subtitle
            color: FFTheme.tertiary
        }
        Item { width: 1; height: 24 }
        DropupActionButton {
            objectName: "topUpCloseButton"
            text: "Close"
            action: () => Dropup.close()
        }
    }
}
