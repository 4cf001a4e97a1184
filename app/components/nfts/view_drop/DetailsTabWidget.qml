import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The "Details" tab of a tier: the overview, the unlockable perks and, once
// minted, the token details.
Column {
    id: root

    property collectibleTier nft
    property var visuals: []
    property bool hideLinks: false
    readonly property alias model: tabModel

    width: parent ? parent.width : implicitWidth
    spacing: 30

    DetailsTabModel { id: tabModel; nft: root.nft }

    OverviewDetailsWidget { nft: root.nft }

    Item {
        width: parent.width
        height: 30
        visible: tabModel.isLoadingPerks
        FFSpinner { objectName: "perksSpinner"; anchors.centerIn: parent; width: 30; height: 30 }
    }

    Loader {
        objectName: "perksSection"
        width: parent.width
        active: !tabModel.isLoadingPerks && tabModel.unlockables.length > 0
        visible: active
        sourceComponent: NFTUnlockablesWidget { nft: root.nft; unlockables: tabModel.unlockables }
    }

    Loader {
        objectName: "tokenDetailsSection"
        width: parent.width
        active: tabModel.hasToken
        visible: active
        sourceComponent: TokenDetailsWidget {
            nft: root.nft
            visuals: root.visuals
            songs: tabModel.songs
            hideLinks: root.hideLinks
        }
    }
}
