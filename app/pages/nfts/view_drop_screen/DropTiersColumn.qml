import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// The drop page's strip of tiers and the selected tier's panel. The strip's
// tabs and the loaded panel reach the page's model through this column.
Column {
    id: tiers

    property ViewDropScreenModel screenModel: null
    property var flick: null
    readonly property ListView strip: tierStrip
    readonly property TierContainerWidget panel: panelLoader.item as TierContainerWidget

    spacing: 30

    FFSpinner { visible: (tiers.screenModel?.isLoadingNFTs !== undefined && tiers.screenModel?.isLoadingNFTs !== null) ? tiers.screenModel?.isLoadingNFTs : false; anchors.horizontalCenter: parent.horizontalCenter }
    ListView {
        id: tierStrip
        objectName: "tierStrip"
        visible: (tiers.screenModel?.hasNfts !== undefined && tiers.screenModel?.hasNfts !== null) ? tiers.screenModel?.hasNfts : false
        width: tiers.width
        height: 46.5
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: (tiers.screenModel?.tabTitles !== undefined && tiers.screenModel?.tabTitles !== null) ? tiers.screenModel?.tabTitles : []
        delegate: TabItemWidget {
            id: tab
            required property int index
            required property string modelData
            // The strip's tabs sit in its content item; the strip, in the column.
            readonly property ViewDropScreenModel screenModel: ((tab.ListView.view?.parent as DropTiersColumn)?.screenModel !== undefined && (tab.ListView.view?.parent as DropTiersColumn)?.screenModel !== null) ? (tab.ListView.view?.parent as DropTiersColumn)?.screenModel : null
            title: tab.modelData
            isSelected: tab.index === tab.screenModel?.selectedIndex
            onTap: tab.screenModel?.selectNFTTab(tab.index)
        }
    }
    Loader {
        id: panelLoader
        width: tiers.width
        active: (tiers.screenModel?.hasSelectedNFT !== undefined && tiers.screenModel?.hasSelectedNFT !== null) ? tiers.screenModel?.hasSelectedNFT : false
        visible: active
        sourceComponent: TierContainerWidget {
            id: panel
            // The loader's parent: the column this panel belongs to.
            readonly property DropTiersColumn column: panel.parent ? panel.parent.parent as DropTiersColumn : null
            readonly property ViewDropScreenModel screenModel: (panel.column?.screenModel !== undefined && panel.column?.screenModel !== null) ? panel.column?.screenModel : null
            objectName: "tierContainer"
            // A tier has no empty stand-in; the column and its model outlive the panel.
            nft: tiers.screenModel.selectedNFT
            scrollController: (panel.column?.flick !== undefined && panel.column?.flick !== null) ? panel.column?.flick : null
            hideLinks: false
            mintProcessed: (panel.screenModel?.mintProcessed !== undefined && panel.screenModel?.mintProcessed !== null) ? panel.screenModel?.mintProcessed : false
            accessDenied: (panel.screenModel?.accessDenied !== undefined && panel.screenModel?.accessDenied !== null) ? panel.screenModel?.accessDenied : false
            tourActive: (panel.screenModel?.tour.active !== undefined && panel.screenModel?.tour.active !== null) ? panel.screenModel?.tour.active : false
            onVisualsLoaded: hasVisuals => panel.screenModel?.onVisualsLoaded(hasVisuals)
        }
    }
}
