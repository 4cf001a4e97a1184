pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Common
import Ondrix.Components

// The UNLOCKABLES of a collectible, one perk row each; the placing page
// supplies the perks.
Column {
    id: root

    property collectibleTier nft
    property var unlockables: []

    width: parent ? parent.width : implicitWidth
    spacing: 30

    TierSectionTitleWidget { width: root.width; title: "UNLOCKABLES"; iconName: "ion-ios-lock" }

    Column {
        objectName: "perkRows"
        width: parent.width
        spacing: 10
        Repeater {
            model: root.unlockables
            delegate: TierUnlockableItemWidget {
                required property var modelData
                width: parent ? parent.width : 0
                unlockable: modelData
                nft: root.nft
            }
        }
    }
}
