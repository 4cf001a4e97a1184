pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One serial's auction: serial and token, price, status, current winner, the
// countdown to its end and its actions.
Rectangle {
    id: root

    property marketAuction auction
    property int auctionIndex: 0
    property collectibleTier nft
    readonly property alias model: itemModel

    width: parent ? parent.width : implicitWidth
    implicitHeight: body.implicitHeight + 30
    radius: 20
    color: FFTheme.inputFieldBackground

    TokenAuctionItemModel { id: itemModel; auction: root.auction; nft: root.nft }

    Column {
        id: body
        x: 15
        y: 15
        width: parent.width - 30
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(left1.implicitHeight, right1.implicitHeight)
            Column {
                id: left1
                width: parent.width * 0.55
                spacing: 4
                FFText { text: "Serial #" + itemModel.serial; color: FFTheme.tertiary }
                MarketLinkText {
                    objectName: "auctionTokenId"
                    width: parent.width
                    text: itemModel.tokenId
                    onActivated: itemModel.openTokenUrl()
                }
            }
            Column {
                id: right1
                anchors.right: parent.right
                width: parent.width * 0.45
                spacing: 4
                FFText {
                    objectName: "auctionPrice"
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: itemModel.pricePlim
                    color: FFTheme.amountGreen
                }
                FFText {
                    objectName: "auctionPriceUsd"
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
            height: Math.max(left2.implicitHeight, right2.implicitHeight)
            Column {
                id: left2
                width: parent.width * 0.5
                spacing: 4
                FFText { text: "Status"; color: FFTheme.tertiary }
                FFText { objectName: "auctionStatus"; text: itemModel.status }
            }
            Column {
                id: right2
                anchors.right: parent.right
                width: parent.width * 0.5
                spacing: 4
                FFText { x: parent.width - width; text: "Current Winner"; color: FFTheme.tertiary }
                Row {
                    x: parent.width - width
                    spacing: 6
                    FFText { objectName: "auctionWinner"; text: itemModel.winnerName; anchors.verticalCenter: parent.verticalCenter }
                    MarketAvatar {
                        visible: itemModel.hasWinner
                        width: 25
                        height: 25
                        radius: 20
                        source: itemModel.winnerPhoto
                        isImage: Utils.isImageUrlExtensionCheck(itemModel.winnerPhoto)
                    }
                }
            }
            MouseArea {
                anchors.fill: right2
                enabled: itemModel.hasWinner
                onClicked: itemModel.openWinner()
            }
        }

        Row {
            objectName: "auctionCountdown"
            width: parent.width
            visible: !itemModel.ended
            Repeater {
                model: [itemModel.days + " days", itemModel.hours + " hrs", itemModel.minutes + " min", itemModel.seconds + " sec"]
                delegate: FFText {
                    required property string modelData
                    width: body.width / 4
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                }
            }
        }

        Column {
            width: parent.width
            spacing: 10
            DropupActionButton {
                objectName: "viewBidsButton"
                text: "View Bids"
                action: () => itemModel.viewBids()
            }
            DropupActionButton {
                objectName: "placeBidButton"
                visible: !itemModel.ended
                accent: true
                text: "Place Bid"
                action: () => itemModel.placeBid()
            }
            DropupActionButton {
                objectName: "claimCollectibleButton"
                visible: itemModel.canClaim
                text: "Claim Collectible"
                action: () => itemModel.claim()
            }
        }
    }
}
