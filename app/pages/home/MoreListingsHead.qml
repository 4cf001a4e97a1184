import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Home

// The head of the section's list or grid: for a collectibles section the
// pinned header (the title bar with the grid/list toggle stays at the top,
// the mint-new-drop button under it scrolls away), else a gap. It sits in
// the view's content item, the view in the loader that carries the
// screen's model.
Item {
    id: head

    readonly property Flickable view: (head.parent ? head.parent.parent : null) as Flickable
    readonly property MoreListingsScreenModel screen: ((head.view?.parent as MoreListingsLoader)?.screen !== undefined && (head.view?.parent as MoreListingsLoader)?.screen !== null) ? (head.view?.parent as MoreListingsLoader)?.screen : null
    readonly property bool forCollectibles: (head.screen?.isNFTSection !== undefined && head.screen?.isNFTSection !== null) ? head.screen?.isNFTSection : false

    width: head.view ? head.view.width - head.view.leftMargin - head.view.rightMargin : 0
    // The listings 20 below the header.
    height: head.forCollectibles ? sliver.height + 20 : 20
    // The pinned header above the rows that scroll under it.
    z: 2

    PinnedHeaderSliver {
        id: sliver
        objectName: "moreListingsPinnedHeader"
        visible: head.forCollectibles
        view: head.forCollectibles ? head.view : null
        topInContent: head.y
        leftInContent: head.x
        // Made only for a collectibles section.
        pinnedBar: head.forCollectibles ? pinnedBarComponent : null
        fullHeader: head.forCollectibles ? fullHeaderComponent : null
    }

    Component {
        id: pinnedBarComponent
        SubtitleActionButtonAppBarWidget {
            id: bar
            // In its loader, in the sliver's header, in the sliver, in the head.
            readonly property MoreListingsHead owner:
                (((bar.parent?.parent?.parent as PinnedHeaderSliver)?.parent !== undefined && (bar.parent?.parent?.parent as PinnedHeaderSliver)?.parent !== null) ? (bar.parent?.parent?.parent as PinnedHeaderSliver)?.parent : null) as MoreListingsHead
            // The toggle is made in the bar's loader, which cannot name the screen.
            readonly property GridListToggleButtonItemWidget toggle: bar.actionItem.item as GridListToggleButtonItemWidget
            objectName: "moreListingsPinnedBar"
            title: (bar.owner?.screen?.title !== undefined && bar.owner?.screen?.title !== null) ? bar.owner?.screen?.title : ""
            actionWidget: Component {
                GridListToggleButtonItemWidget { objectName: "moreListingsGridListToggle" }
            }
            Binding {
                when: bar.toggle !== null
                target: bar.toggle
                property: "isListView"
                value: (bar.owner?.screen?.isListViewSelected !== undefined && bar.owner?.screen?.isListViewSelected !== null) ? bar.owner?.screen?.isListViewSelected : false
            }
            Connections {
                target: bar.toggle
                function onToggle() { bar.owner?.screen?.toggleListingsViewStyle() }
            }
        }
    }
    Component {
        id: fullHeaderComponent
        Rectangle {
            color: FFTheme.primaryBackground
            implicitHeight: mint.y + mint.implicitHeight
            MintNewDropButtonWidget {
                id: mint
                objectName: "moreListingsMintButton"
                anchors.right: parent.right
                anchors.rightMargin: GlobalConstants.pageLeftRightPadding
                y: 66
            }
        }
    }
}
