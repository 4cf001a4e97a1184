import QtQuick
import Ondrix.Components

// The action sheet of a collectible drop (its listing): its visual, title
// and artist, and sharing it.
Item {
    id: root

    // The type word of the opener ("drop").
    property string entityType: "drop"
    property var listing

    readonly property alias model: collectibleModel

    CollectibleActionsDropupModel {
        id: collectibleModel
        entityType: root.entityType
        listing: root.listing
    }

    MediaActionsDropupFrame {
        sheetModel: collectibleModel
        inlineVisualModel: collectibleModel
    }
}
