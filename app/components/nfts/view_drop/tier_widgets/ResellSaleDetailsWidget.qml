pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// How the collectible is sold again: the sale-type tabs (fixed when every
// serial is relisted), the price and, for an auction, the minimum bid
// increase, each with its dollar value.
Column {
    id: root

    property ResellNFTDropupModel model: null
    readonly property alias priceField: price
    readonly property alias bidIncreaseField: bidIncrease

    width: parent ? parent.width : implicitWidth
    spacing: 12

    TierSectionTitleWidget { width: root.width; title: "WHAT KIND OF SALE IS THIS?" }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        Repeater {
            model: [{ type: "AUCTION", label: "Auction" }, { type: "FIXED_PRICE", label: "Fixed Price" }]
            delegate: SaleTypeTabItemWidget {
                id: tab
                required property var modelData
                objectName: "saleTypeTab_" + modelData.type
                width: 130
                label: tab.modelData.label
                selected: root.model !== null && root.model.saleType === tab.modelData.type
                selectable: root.model !== null && root.model.saleTypeChangeable
                onTapped: if (root.model) root.model.selectSaleType(tab.modelData.type)
            }
        }
    }

    FFText { text: "Price (PLIM)"; color: FFTheme.secondaryText }
    AmountField {
        id: price
        objectName: "resellPriceField"
        placeholder: "Enter price in PLIM"
        value: root.model ? root.model.priceText : ""
        usd: root.model ? root.model.priceUsd : ""
        onEdited: text => { if (root.model) root.model.priceText = text }
    }
    FFText {
        objectName: "resellPriceZero"
        width: parent.width
        visible: root.model !== null && root.model.priceIsZero
        horizontalAlignment: Text.AlignRight
        text: "Price cannot be 0"
        color: FFTheme.amountRed
    }

    Column {
        width: parent.width
        spacing: 12
        visible: root.model !== null && root.model.saleType === "AUCTION"
        FFText {
            width: parent.width
            wrapMode: Text.Wrap
            text: "Minimum amount in PLIM each subsequent bid must increase by"
            color: FFTheme.secondaryText
        }
        AmountField {
            id: bidIncrease
            objectName: "resellBidIncreaseField"
            placeholder: "Minimum bid increase"
            value: root.model ? root.model.bidIncreaseText : ""
            usd: root.model ? root.model.bidIncreaseUsd : ""
            onEdited: text => { if (root.model) root.model.bidIncreaseText = text }
        }
    }

    component AmountField: Rectangle {
        id: box
        property string placeholder
        property string value
        property string usd
        readonly property alias input: field
        signal edited(string text)
        width: parent ? parent.width : 0
        height: 52
        radius: 26
        color: FFTheme.inputFieldBackground
        TextFormFieldWrapper {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40 - usdText.width
            TextField {
                id: field
                FFFocusRing {}
                width: parent.width
                placeholderText: box.placeholder
                placeholderTextColor: FFTheme.tertiary
                color: FFTheme.primaryText
                font.family: FFTheme.fontFamily
                font.pixelSize: 16
                background: null
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                text: box.value
                onTextEdited: {
                    box.edited(text)
                    if (text !== box.value)
                        text = box.value
                }
                onAccepted: focus = false
            }
        }
        FFText {
            id: usdText
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: box.usd
            color: FFTheme.amountGreen
        }
    }
}
