import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One listing of a tier: serial, price, expiry, seller and the action that
// applies (Delist for the seller, Buy for anyone else).
Rectangle {
    id: root

    property marketListing listing
    property int listingIndex: 0
    property collectibleTier nft
    property ListingsTabModel tabModel: null
    readonly property alias model: itemModel

    width: parent ? parent.width : implicitWidth
    implicitHeight: body.implicitHeight + 30
    radius: 20
    color: FFTheme.inputFieldBackground

    ListingItemModel {
        id: itemModel
        listing: root.listing
        listingIndex: root.listingIndex
        nft: root.nft
        tab: root.tabModel
    }

    Column {
        id: body
        x: 15
        y: 15
        width: parent.width - 30
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(serialColumn.implicitHeight, priceColumn.implicitHeight)
            Column {
                id: serialColumn
                width: parent.width * 0.55
                spacing: 4
                FFText { text: "Serial #" + itemModel.serial; color: FFTheme.tertiary }
                MarketLinkText {
                    objectName: "listingMintedNft"
                    width: parent.width
                    text: itemModel.mintedNft
                    onActivated: itemModel.openMinted()
                }
            }
            Column {
                id: priceColumn
                anchors.right: parent.right
                width: parent.width * 0.45
                spacing: 4
                FFText {
                    objectName: "listingPrice"
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: itemModel.pricePlim
                    color: FFTheme.amountGreen
                }
                FFText {
                    objectName: "listingPriceUsd"
                    width: parent.width
                    visible: text.length > 0
                    horizontalAlignment: Text.AlignRight
                    text: itemModel.priceUsd
                    color: FFTheme.tertiary
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(expiryColumn.implicitHeight, creatorColumn.implicitHeight)
            Column {
                id: expiryColumn
                width: parent.width * 0.5
                spacing: 4
                FFText { text: "Expires"; color: FFTheme.tertiary }
                FFText { objectName: "listingExpiry"; text: itemModel.expiry }
            }
            Column {
                id: creatorColumn
                anchors.right: parent.right
                width: parent.width * 0.5
                spacing: 4
                FFText { x: parent.width - width; text: "Creator"; color: FFTheme.tertiary }
                Row {
                    x: parent.width - width
                    spacing: 6
                    FFText { objectName: "listingCreator"; text: itemModel.creatorName; anchors.verticalCenter: parent.verticalCenter }
                    MarketAvatar {
                        width: 25
                        height: 25
                        radius: 20
                        source: itemModel.creatorPhoto
                        isImage: itemModel.creatorPhotoIsImage
                    }
                }
            }
            MouseArea { anchors.fill: creatorColumn; onClicked: itemModel.openCreator() }
        }

        FFButtonWidget {
            objectName: "delistButton"
            visible: itemModel.action === "delist"
            width: parent.width
            text: "Delist"
            options: FFButtonOptions {
                height: 44
                color: FFTheme.transparent
                borderSide: ({ "color": FFTheme.primary, "width": 1 })
                borderRadius: 45
                textStyle: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 15, "color": "white" })
            }
            action: () => new Promise(done => itemModel.delistTask().then(done))
        }
        DropupActionButton {
            objectName: "buyButton"
            visible: itemModel.action === "buy"
            accent: true
            text: "Buy"
            action: () => itemModel.buy()
        }
    }
}
