import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The "Edition Auctions" tab of a tier: its auction terms, then the serial
// auctions loaded page by page as the hosting page (`scrollController`, a
// Flickable) reaches its end.
Column {
    id: root

    property collectibleTier nft
    property var scrollController: null
    readonly property alias model: tabModel

    width: parent ? parent.width : implicitWidth
    topPadding: 15
    spacing: 10

    AuctionsTabModel { id: tabModel; nft: root.nft }

    Connections {
        target: root.scrollController
        ignoreUnknownSignals: true
        function onContentYChanged() {
            if (ScrollUtils.isReadyForInfiniteScroll(root.scrollController))
                tabModel.loadMore()
        }
    }

    Loader {
        width: parent.width
        active: tabModel.hasAuctionTerms
        visible: active
        sourceComponent: AuctionPriceWidget { nft: root.nft }
    }

    Text {
        objectName: "auctionsHeading"
        visible: tabModel.count > 0
        text: "Auctions"
        font.family: FFTheme.fontFamily
        font.pixelSize: 18
        color: FFTheme.primaryText
    }

    Repeater {
        objectName: "auctionItems"
        model: tabModel.items
        delegate: TokenAuctionItemWidget {
            id: auctionRow
            required property marketAuction modelData
            required property int index
            width: root.width
            auction: auctionRow.modelData
            auctionIndex: auctionRow.index
            nft: root.nft
        }
    }

    Text {
        objectName: "auctionsEmpty"
        width: parent.width
        visible: tabModel.emptyText.length > 0
        horizontalAlignment: Text.AlignHCenter
        text: tabModel.emptyText
        font.family: FFTheme.fontFamily
        font.pixelSize: 14
        color: FFTheme.tertiary
    }

    Item {
        width: parent.width
        height: 30
        visible: tabModel.isLoading
        FFSpinner { objectName: "auctionsSpinner"; anchors.centerIn: parent; width: 30; height: 30 }
    }
}
