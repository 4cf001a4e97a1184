pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Components

// The placeholders under a feed while a page loads: rows of tiles, or
// cells of cards in the grid's columns.
Item {
    id: root

    property bool grid: false
    property int count: 0
    property real cellWidth: 0
    property real cellHeight: 0

    implicitHeight: grid ? cells.implicitHeight : rows.implicitHeight

    Column {
        id: rows
        visible: !root.grid
        width: root.width
        topPadding: root.count > 0 ? 15 : 0
        bottomPadding: topPadding
        spacing: 10
        Repeater {
            model: root.grid ? 0 : root.count
            delegate: ListingTilePlaceholderWidget { width: rows.width }
        }
    }
    Flow {
        id: cells
        visible: root.grid
        width: root.width
        Repeater {
            model: root.grid ? root.count : 0
            delegate: Item {
                width: root.cellWidth
                height: root.cellHeight
                ListingCardPlaceholderWidget { anchors.fill: parent; anchors.margins: 3.5 }
            }
        }
    }
}
