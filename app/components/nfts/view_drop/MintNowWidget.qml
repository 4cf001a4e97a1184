import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The primary sale of a fixed-price tier: the price in PLIM and dollars and
// "Mint Now", which passes the identity-verification gate and opens the buy
// sheet; `refresh` runs when the sheet has closed.
CollectiblePriceBox {
    id: root

    property collectibleTier nft
    property var refresh: null

    readonly property TierPriceBlockModel model: blockModel

    TierPriceBlockModel { id: blockModel; view: root; nft: root.nft; isMint: true }

    UsdPeggedNote { visible: blockModel.usdPegged; usdPrice: blockModel.usdPriceText }
    Column {
        width: parent.width
        spacing: 6
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Current Price"
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
        }
        Text {
            objectName: "mintPrice"
            anchors.horizontalCenter: parent.horizontalCenter
            text: blockModel.priceText
            color: FFTheme.amountGreen
            font.family: FFTheme.fontFamily
            font.pixelSize: 20
        }
        Text {
            objectName: "mintUsdPrice"
            visible: blockModel.usdText !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: blockModel.usdText
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
        }
    }
    // The drop page's main button, as "Get Notified" is drawn.
    DropupActionButton {
        objectName: "mintNowButton"
        width: parent.width
        height: 50
        text: "Mint Now"
        action: () => new Promise(done => {
            HapticFeedback.lightImpact()
            blockModel.open(root).then(shown => { if (shown && root.refresh) root.refresh(); done() })
        })
    }
}
