import QtQuick
import Ondrix.Components

// The quick view of one collectible drop found by a search: its visual
// (which opens the drop page), title and creator (who opens their profile).
// Takes the listing as "listingJSON" (or "listing", or "entity" as
// Utils.showSingleEntityViewDropup passes it).
Item {
    id: root

    property var entity
    property var listing: entity
    property var listingJSON: listing

    readonly property alias model: quickModel

    SingleDropViewDropupModel {
        id: quickModel
        listing: root.listingJSON
    }

    QuickViewDropupFrame {
        sheetModel: quickModel
        dropVisual: true
    }
}
