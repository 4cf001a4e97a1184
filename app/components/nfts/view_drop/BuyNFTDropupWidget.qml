import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Confirms a mint ("Mint Collectible") or the purchase of a listed serial
// ("Buy Collectible") and sends it; closes itself once the platform has
// done it. A short balance opens the top-up sheet; once it closes the
// balance is read again and the purchase goes once more, never a third time.
Item {
    id: root

    // A marketListing value; unset when minting.
    property var listing: null
    property int listingIndex: -1
    property collectibleTier nft
    property bool isMint: false
    property BuyNFTDropupModel model: null

    readonly property alias buyButton: button

    Component { id: ownModel; BuyNFTDropupModel {} }
    Component.onCompleted: {
        if (!model)
            model = FFModels.providedModel(root, "BuyNFTDropupModel") || ownModel.createObject(root)
        if (root.listing)
            model.listing = root.listing
        model.listingIndex = root.listingIndex
        model.nft = root.nft
        model.isMint = root.isMint
    }

    DropupSheetFrame {
        FFText {
            objectName: "buyHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: root.model ? root.model.heading : ""
        }
        Item { width: 1; height: 16 }
        MusicGlyph { anchors.horizontalCenter: parent.horizontalCenter; name: "material-shopping-cart"; size: 45; color: FFTheme.secondaryText }
        Item { width: 1; height: 24 }
        Item {
            width: parent.width
            height: Math.max(leftColumn.implicitHeight, rightColumn.implicitHeight)
            Column {
                id: leftColumn
                width: parent.width / 2 - 8
                Text {
                    objectName: "buySerial"
                    visible: root.model && root.model.serialText !== ""
                    width: parent.width
                    elide: Text.ElideRight
                    text: root.model ? root.model.serialText : ""
                    color: FFTheme.tertiary
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 12
                }
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: root.model ? root.model.title : ""
                    color: "white"
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 15
                }
            }
            Column {
                id: rightColumn
                anchors.right: parent.right
                width: parent.width / 2 - 8
                Text {
                    objectName: "buySheetPrice"
                    anchors.right: parent.right
                    text: root.model ? root.model.priceText : ""
                    color: FFTheme.amountGreen
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 15
                }
                Text {
                    objectName: "buySheetUsd"
                    anchors.right: parent.right
                    visible: root.model && root.model.usdText !== ""
                    text: root.model ? root.model.usdText : ""
                    color: FFTheme.tertiary
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
        Item { width: 1; height: 24 }
        DropupActionButton {
            id: button
            objectName: "buySheetButton"
            accent: true
            text: root.model ? root.model.buttonText : ""
            action: () => root.model && !root.model.isBusy ? root.model.buy(root) : null
        }
    }
}
