import QtQuick
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Discover

// The map screen's listings under the map: tiles in one column, or cards in
// the grid's columns, then the placeholders of a page on its way.
Flow {
    id: listingsFlow

    property VectorMapScreenModel screen: null

    readonly property bool listStyle: listingsFlow.screen !== null && listingsFlow.screen.isListViewSelected
    readonly property int columns: listingsFlow.listStyle ? 1 : Math.max(1, Utils.calculateListingGridCrossAxisCount())
    readonly property real cellWidth: (listingsFlow.width - (listingsFlow.columns - 1) * 7) / listingsFlow.columns
    readonly property real cellHeight: listingsFlow.listStyle
                                       ? 70 : listingsFlow.cellWidth / Utils.calculateListingCardGridChildAspectRatio()

    spacing: listingsFlow.listStyle ? 10 : 7

    // The repeaters put their cells into this flow, where the cells read the screen.
    Repeater {
        model: listingsFlow.listStyle ? listingsFlow.screen.listings : null
        delegate: ListingTileWidget {
            id: tile
            required index
            readonly property VectorMapListingsFlow cells: tile.parent as VectorMapListingsFlow
            width: (tile.cells?.cellWidth !== undefined && tile.cells?.cellWidth !== null) ? tile.cells?.cellWidth : 0
            height: (tile.cells?.cellHeight !== undefined && tile.cells?.cellHeight !== null) ? tile.cells?.cellHeight : 0
            listings: (tile.cells?.screen?.listings !== undefined && tile.cells?.screen?.listings !== null) ? tile.cells?.screen?.listings : null
            pageContext: (tile.cells?.screen?.pageContext !== undefined && tile.cells?.screen?.pageContext !== null) ? tile.cells?.screen?.pageContext : null
        }
    }
    Repeater {
        model: listingsFlow.screen && !listingsFlow.listStyle ? listingsFlow.screen.listings : null
        delegate: ListingCardWidget {
            id: card
            required index
            readonly property VectorMapListingsFlow cells: card.parent as VectorMapListingsFlow
            width: (card.cells?.cellWidth !== undefined && card.cells?.cellWidth !== null) ? card.cells?.cellWidth : 0
            height: (card.cells?.cellHeight !== undefined && card.cells?.cellHeight !== null) ? card.cells?.cellHeight : 0
            listings: (card.cells?.screen?.listings !== undefined && card.cells?.screen?.listings !== null) ? card.cells?.screen?.listings : null
            pageContext: (card.cells?.screen?.pageContext !== undefined && card.cells?.screen?.pageContext !== null) ? card.cells?.screen?.pageContext : null
        }
    }
    Repeater {
        model: listingsFlow.screen ? listingsFlow.screen.placeholderCount : 0
        delegate: Loader {
            id: placeholder
            readonly property VectorMapListingsFlow cells: placeholder.parent as VectorMapListingsFlow
            width: (placeholder.cells?.cellWidth !== undefined && placeholder.cells?.cellWidth !== null) ? placeholder.cells?.cellWidth : 0
            height: (placeholder.cells?.cellHeight !== undefined && placeholder.cells?.cellHeight !== null) ? placeholder.cells?.cellHeight : 0
            sourceComponent: placeholder.cells?.listStyle ? tilePlaceholder : cardPlaceholder
            Component { id: tilePlaceholder; ListingTilePlaceholderWidget {} }
            Component { id: cardPlaceholder; ListingCardPlaceholderWidget {} }
        }
    }
}
