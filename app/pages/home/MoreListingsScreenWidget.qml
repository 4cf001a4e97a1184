import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Home

// The full listing of one home section, page by page, as a grid of cards or
// a list of tiles. A collectibles section has no bar of the page's own: its
// title bar is the pinned part of the list's header, with the mint-new-drop
// button under it, which scrolls away under the bar.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.moreListings
    property var sectionJSON: null
    property var sectionTitle: null
    readonly property MoreListingsScreenModel model: screenModel
    readonly property Flickable listingsView: content.item as Flickable
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    dismissBottomPlayer: false
    showBottomNavigationBar: !screenModel.pageContext.swipeableMediaViewShowing
    appBar: screenModel.isNFTSection ? null : appBarItem
    onTap: unfocusNode.forceActiveFocus()

    MoreListingsScreenModel {
        id: screenModel
        view: page
        sectionJSON: (page.sectionJSON !== undefined && page.sectionJSON !== null) ? page.sectionJSON : null
        sectionTitle: (page.sectionTitle !== undefined && page.sectionTitle !== null) ? page.sectionTitle : ""
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleActionButtonAppBarWidget {
        id: appBarItem
        visible: !screenModel.isNFTSection
        title: screenModel.title
        actionWidget: Component {
            GridListToggleButtonItemWidget { objectName: "moreListingsGridListToggle" }
        }
        // The toggle is made in the bar's loader, which cannot name the screen.
        readonly property GridListToggleButtonItemWidget toggle: appBarItem.actionItem.item as GridListToggleButtonItemWidget
    }

    Binding {
        when: appBarItem.toggle !== null
        target: appBarItem.toggle
        property: "isListView"
        value: screenModel.isListViewSelected
    }

    Connections {
        target: appBarItem.toggle
        function onToggle() { screenModel.toggleListingsViewStyle() }
    }

    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    LiquidPullToRefresh {
        id: pull
        anchors.fill: parent
        // Stays when empty: a collectibles section's title bar and mint
        // button are the list's header, the only way back on such a page.
        flickable: content.item as Flickable
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => screenModel.handlePullToRefresh())

        MoreListingsLoader {
            id: content
            screen: screenModel
            anchors.fill: parent
            sourceComponent: screenModel.isListViewSelected ? listComponent : gridComponent
        }
    }

    EmptyListingsWidget {
        objectName: "moreListingsEmptyState"
        visible: screenModel.showEmptyState
        width: parent.width
        height: WindowMetrics.windowSize.height / 2
        // Centred, below a collectibles section's header.
        readonly property Item listHead: (content.item as ListView)?.headerItem
                                         || (content.item as GridView)?.headerItem || null
        y: Math.max((listHead?.height !== undefined && listHead?.height !== null) ? listHead?.height : 0, (parent.height - height) / 2)
        message: screenModel.emptyText
        pullToRefresh: true
        scrollable: true
    }

    Component {
        id: listComponent
        ListView {
            id: list
            objectName: "moreListingsListView"
            // The loader that made the list, while the list is loaded.
            readonly property MoreListingsLoader loader: list.parent as MoreListingsLoader
            model: (list.loader?.screen?.listings !== undefined && list.loader?.screen?.listings !== null) ? list.loader?.screen?.listings : null
            spacing: 10
            // The rows' side padding; a pinned header spans the whole width.
            leftMargin: GlobalConstants.pageLeftRightPadding
            rightMargin: GlobalConstants.pageLeftRightPadding
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: list.loader?.reachedEnd(list)
            header: MoreListingsHead {}
            delegate: Item {
                id: row
                required property int index
                readonly property MoreListingsScreenModel screen: ((row.ListView.view?.parent as MoreListingsLoader)?.screen !== undefined && (row.ListView.view?.parent as MoreListingsLoader)?.screen !== null) ? (row.ListView.view?.parent as MoreListingsLoader)?.screen : null
                width: row.ListView.view ? row.ListView.view.width - row.ListView.view.leftMargin - row.ListView.view.rightMargin : 0
                height: 70
                ListingTileWidget {
                    anchors.fill: parent
                    listings: (row.screen?.listings !== undefined && row.screen?.listings !== null) ? row.screen?.listings : null
                    index: row.index
                    pageContext: (row.screen?.pageContext !== undefined && row.screen?.pageContext !== null) ? row.screen?.pageContext : null
                }
            }
            footer: Column {
                id: listFooter
                // The footer sits in the list's content item; the list, in the loader.
                readonly property Flickable view: (listFooter.parent ? listFooter.parent.parent : null) as Flickable
                readonly property int placeholders: ((listFooter.view?.parent as MoreListingsLoader)?.screen?.placeholderCount !== undefined && (listFooter.view?.parent as MoreListingsLoader)?.screen?.placeholderCount !== null) ? (listFooter.view?.parent as MoreListingsLoader)?.screen?.placeholderCount : 0
                width: listFooter.view ? listFooter.view.width - listFooter.view.leftMargin - listFooter.view.rightMargin : 0
                topPadding: listFooter.placeholders > 0 ? 15 : 0
                bottomPadding: topPadding
                spacing: 10
                Repeater {
                    model: listFooter.placeholders
                    delegate: ListingTilePlaceholderWidget { width: parent ? parent.width : 0 }
                }
            }
        }
    }

    Component {
        id: gridComponent
        GridView {
            id: grid
            objectName: "moreListingsGridView"
            // The loader that made the grid, while the grid is loaded.
            readonly property MoreListingsLoader loader: grid.parent as MoreListingsLoader
            readonly property MoreListingsScreenModel screen: (grid.loader?.screen !== undefined && grid.loader?.screen !== null) ? grid.loader?.screen : null
            readonly property int columns: Math.max(1, (grid.screen?.gridColumns !== undefined && grid.screen?.gridColumns !== null) ? grid.screen?.gridColumns : 1)
            model: (grid.screen?.listings !== undefined && grid.screen?.listings !== null) ? grid.screen?.listings : null
            // The cells' side padding; a pinned header spans the whole width.
            leftMargin: GlobalConstants.pageLeftRightPadding
            rightMargin: GlobalConstants.pageLeftRightPadding
            cellWidth: (width - leftMargin - rightMargin) / columns
            cellHeight: cellWidth / ((grid.screen?.gridChildAspectRatio !== undefined && grid.screen?.gridChildAspectRatio !== null) ? grid.screen?.gridChildAspectRatio : 1)
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: grid.loader?.reachedEnd(grid)
            header: MoreListingsHead {}
            delegate: Item {
                id: cell
                required property int index
                readonly property GridView view: cell.GridView.view as GridView
                width: cell.view ? cell.view.cellWidth : 0
                height: cell.view ? cell.view.cellHeight : 0
                ListingCardWidget {
                    anchors.fill: parent
                    anchors.margins: 3.5
                    listings: ((cell.view?.parent as MoreListingsLoader)?.screen?.listings !== undefined && (cell.view?.parent as MoreListingsLoader)?.screen?.listings !== null) ? (cell.view?.parent as MoreListingsLoader)?.screen?.listings : null
                    index: cell.index
                    pageContext: ((cell.view?.parent as MoreListingsLoader)?.screen?.pageContext !== undefined && (cell.view?.parent as MoreListingsLoader)?.screen?.pageContext !== null) ? (cell.view?.parent as MoreListingsLoader)?.screen?.pageContext : null
                }
            }
            footer: Flow {
                id: gridFooter
                // The footer sits in the grid's content item; the grid, in the loader.
                readonly property GridView view: (gridFooter.parent ? gridFooter.parent.parent : null) as GridView
                width: gridFooter.view ? gridFooter.view.width - gridFooter.view.leftMargin - gridFooter.view.rightMargin : 0
                Repeater {
                    model: ((gridFooter.view?.parent as MoreListingsLoader)?.screen?.placeholderCount !== undefined && (gridFooter.view?.parent as MoreListingsLoader)?.screen?.placeholderCount !== null) ? (gridFooter.view?.parent as MoreListingsLoader)?.screen?.placeholderCount : 0
                    delegate: Item {
                        id: placeholder
                        // In the footer, in the grid's content item, in the grid.
                        readonly property GridView view: placeholder.parent?.parent?.parent as GridView
                        width: placeholder.view ? placeholder.view.cellWidth : 0
                        height: placeholder.view ? placeholder.view.cellHeight : 0
                        ListingCardPlaceholderWidget { anchors.fill: parent; anchors.margins: 3.5 }
                    }
                }
            }
        }
    }
}
