import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The secondary sale of a tier: its listing's supply and price and "Buy
// Now" while editions are left; the buy sheet opens after the
// identity-verification gate and `refresh` runs when it has closed.
CollectiblePriceBox {
    id: root

    property collectibleTier nft
    property var refresh: null

    readonly property TierPriceBlockModel model: blockModel

    TierPriceBlockModel { id: blockModel; view: root; nft: root.nft; isMint: false }

    UsdPeggedNote { visible: blockModel.usdPegged; usdPrice: blockModel.usdPriceText }
    Item {
        width: parent.width
        height: 50
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text { text: "Available Supply"; color: FFTheme.tertiary; font.family: FFTheme.fontFamily; font.pixelSize: 12 }
            Text {
                objectName: "buySupply"
                text: blockModel.supplyText
                color: "white"
                font.family: FFTheme.fontFamily
                font.pixelSize: 16
            }
        }
        Rectangle { anchors.centerIn: parent; width: 1; height: 50; color: FFTheme.secondary }
        Column {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "buyPrice"
                anchors.right: parent.right
                text: blockModel.priceText
                color: FFTheme.amountGreen
                font.family: FFTheme.fontFamily
                font.pixelSize: 18
            }
            Text {
                anchors.right: parent.right
                visible: blockModel.usdText !== ""
                text: blockModel.usdText
                color: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 12
            }
        }
    }
    // The drop page's main button, as "Get Notified" is drawn.
    DropupActionButton {
        objectName: "buyNowButton"
        visible: blockModel.showBuyButton
        width: parent.width
        height: 50
        text: "Buy Now"
        action: () => new Promise(done => {
            HapticFeedback.lightImpact()
            blockModel.open(root).then(shown => { if (shown && root.refresh) root.refresh(); done() })
        })
    }
}
