import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Components

// The bar under a transaction list: the PLIM price, the listening rate per
// minute and the button to the token's explorer page.
Item {
    id: root
    objectName: "transactionsSectionBottomBar"

    // In the player's wallet side sheet: a smaller explorer icon.
    property bool inSideSheet: false

    implicitWidth: 380
    implicitHeight: row.implicitHeight + 20

    TransactionsSectionBottomBarModel { id: barModel }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.bottomMargin: 10

        Column {
            spacing: 4
            Text { text: "PLIM Price"; font.pixelSize: 10; color: FFTheme.tertiary }
            Text {
                objectName: "plimPriceText"
                text: barModel.priceText
                font.pixelSize: 12
                color: "white"
            }
        }
        Item { Layout.fillWidth: true }
        Column {
            spacing: 4
            Text { text: "Rate/Minute"; font.pixelSize: 10; color: FFTheme.tertiary }
            Row {
                Text {
                    text: barModel.rateText !== "" ? "Ᵽ " : ""
                    font.family: "NotoSans"
                    font.pixelSize: 12
                    color: FFTheme.amountGreen
                }
                Text {
                    objectName: "plimRateText"
                    text: barModel.rateText
                    font.pixelSize: 12
                    color: FFTheme.amountGreen
                }
            }
        }
        Item { Layout.fillWidth: true }
        Column {
            objectName: "plimExplorerButton"
            spacing: 4
            Text { text: "PLIM Explorer"; font.pixelSize: 10; color: FFTheme.tertiary }
            FFIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "ri-file-info-line"
                size: root.inSideSheet ? 13 : 14
                color: "white"
            }
            TapHandler { onTapped: barModel.openExplorer() }
        }
    }
}
