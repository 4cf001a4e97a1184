pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The auction terms of a tier: the reserve price and the minimum increase of
// a bid, in PLIM and, while the rate is known, in dollars.
Item {
    id: root

    property collectibleTier nft
    readonly property alias model: priceModel

    width: parent ? parent.width : implicitWidth
    implicitHeight: 100

    AuctionPriceModel { id: priceModel; nft: root.nft }

    Rectangle {
        anchors.fill: parent
        radius: 32
        color: FFTheme.inputFieldBackground
    }

    component PriceHalf: Column {
        id: half
        property string caption
        property string plim
        property string usd
        width: root.width / 2 - 1
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Repeater {
            model: [
                { text: half.caption, size: 13, color: FFTheme.tertiary },
                { text: half.plim, size: 18, color: FFTheme.amountGreen },
                { text: half.usd, size: 13, color: FFTheme.tertiary }
            ]
            delegate: Text {
                required property var modelData
                width: parent.width - 16
                x: 8
                visible: modelData.text.length > 0
                horizontalAlignment: Text.AlignHCenter
                text: modelData.text
                textFormat: Text.PlainText
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                font.family: FFTheme.fontFamily
                font.pixelSize: modelData.size
                color: modelData.color
            }
        }
    }

    Row {
        anchors.fill: parent
        PriceHalf {
            objectName: "auctionReserve"
            caption: "Auction Starts At"
            plim: priceModel.reservePlim
            usd: priceModel.reserveUsd
        }
        Rectangle { width: 1; height: 50; color: FFTheme.tertiary; anchors.verticalCenter: parent.verticalCenter }
        PriceHalf {
            objectName: "auctionIncrease"
            caption: "Minimum Bid Increase"
            plim: priceModel.increasePlim
            usd: priceModel.increaseUsd
        }
    }
}
