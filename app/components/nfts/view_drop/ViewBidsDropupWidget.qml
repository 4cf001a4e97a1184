import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The bids of one serial's auction, as the platform lists them.
Item {
    id: root

    property marketAuction auction
    property collectibleTier nft
    readonly property alias model: bidsModel

    ViewBidsDropupModel { id: bidsModel; auction: root.auction; nft: root.nft }

    DropupSheetFrame {
        MarketTokenHeader {
            title: "Bids"
            icon: "material-gavel"
            serial: bidsModel.serial
            tokenId: bidsModel.tokenId
            collectibleTitle: bidsModel.title
            onTokenActivated: bidsModel.openTokenUrl()
        }
        Item { width: 1; height: 20 }
        Column {
            objectName: "bidRows"
            width: parent.width
            spacing: 20
            Repeater {
                model: bidsModel.bids
                delegate: BidItemWidget {
                    id: bidRow
                    required property marketBid modelData
                    width: parent ? parent.width : 0
                    bid: bidRow.modelData
                }
            }
        }
        FFText {
            objectName: "bidsEmpty"
            width: parent.width
            visible: bidsModel.emptyText.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: bidsModel.emptyText
            color: FFTheme.tertiary
        }
        Item {
            width: parent.width
            height: 30
            visible: bidsModel.isLoading
            FFSpinner { anchors.centerIn: parent; width: 30; height: 30 }
        }
    }
}
