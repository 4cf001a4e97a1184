pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The "Listings" tab of a tier: serials offered for sale, page by page as the
// hosting page (`scrollController`, a Flickable) reaches its end.
Column {
    id: root

    property collectibleTier nft
    property var scrollController: null
    readonly property alias model: listingsModel

    width: parent ? parent.width : implicitWidth
    topPadding: 15
    spacing: 10

    ListingsTabModel { id: listingsModel; nft: root.nft }

    Connections {
        target: root.scrollController
        ignoreUnknownSignals: true
        function onContentYChanged() {
            if (ScrollUtils.isReadyForInfiniteScroll(root.scrollController))
                listingsModel.loadMore()
        }
    }

    Repeater {
        objectName: "listingItems"
        model: listingsModel.items
        delegate: ListingItemWidget {
            id: listingRow
            required property marketListing modelData
            required property int index
            width: root.width
            listing: listingRow.modelData
            listingIndex: listingRow.index
            nft: root.nft
            tabModel: listingsModel
        }
    }

    FFText {
        objectName: "listingsEmpty"
        width: parent.width
        visible: listingsModel.emptyText.length > 0
        horizontalAlignment: Text.AlignHCenter
        text: listingsModel.emptyText
        color: FFTheme.tertiary
    }

    Item {
        width: parent.width
        height: 30
        visible: listingsModel.isLoading
        FFSpinner { anchors.centerIn: parent; width: 30; height: 30 }
    }
}
