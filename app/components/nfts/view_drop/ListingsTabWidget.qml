import QtQuick
import Ondrix

// The "Listings" tab of a tier: serials offered for sale, page by page as the
// hosting page (`scrollController`, a Flickable) reaches its end.
Column {
    id: root

    property var nft: ({})
    property var scrollController: null
    readonly property alias model: tabModel

    width: parent ? parent.width : implicitWidth
    topPadding: 15
    spacing: 10

    ListingsTabModel { id: tabModel; nft: root.nft }

    Connections {
        target: root.scrollController
        ignoreUnknownSignals: true
        function onContentYChanged() {
            if (ScrollUtils.isReadyForInfiniteScroll(root.scrollController))
                tabModel.loadMore()
        }
    }

    Repeater {
        objectName: "listingItems"
        model: tabModel.items
        delegate: ListingItemWidget {
            required property var modelData
            required property int index
            width: root.width
            listing: modelData
            listingIndex: index
            nft: root.nft
            tabModel: tabModel
        }
    }

    FFText {
        objectName: "listingsEmpty"
        width: parent.width
        visible: tabModel.emptyText.length > 0
        horizontalAlignment: Text.AlignHCenter
        text: tabModel.emptyText
        color: FFTheme.tertiary
    }

    Item {
        width: parent.width
        height: 30
        visible: tabModel.isLoading
        FFSpinner { anchors.centerIn: parent; width: 30; height: 30 }
    }
}
