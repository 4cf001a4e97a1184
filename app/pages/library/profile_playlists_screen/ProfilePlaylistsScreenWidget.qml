import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Library

// The public playlists of one profile, page by page, as a grid of cards
// (always at first) or a list of tiles.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.profilePlaylists
    property var profileJSON: null
    readonly property ProfilePlaylistsScreenModel model: screenModel
    readonly property Flickable listingsView: content.item as Flickable
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: false
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    ProfilePlaylistsScreenModel {
        id: screenModel
        view: page
        profileJSON: (page.profileJSON !== undefined && page.profileJSON !== null) ? page.profileJSON : null
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleActionButtonAppBarWidget {
        id: appBarItem
        title: "Playlists"
        subtitle: screenModel.profileTitle
        actionWidget: Component {
            GridListToggleButtonItemWidget { objectName: "playlistsGridListToggle" }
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
        anchors.topMargin: 10
        visible: !screenModel.showEmptyState
        flickable: page.listingsView
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => screenModel.handlePullToRefresh())

        ProfilePlaylistsLoader {
            id: content
            screen: screenModel
            anchors.fill: parent
            anchors.leftMargin: page.sidePadding
            anchors.rightMargin: page.sidePadding
            sourceComponent: screenModel.isListViewSelected ? listComponent : gridComponent
        }
    }

    EmptyListingsWidget {
        objectName: "playlistsEmptyState"
        visible: screenModel.showEmptyState
        width: parent.width
        height: WindowMetrics.windowSize.height / 2
        message: "No playlists available"
        pullToRefresh: true
        scrollable: true
        refreshAction: () => screenModel.handlePullToRefresh()
    }

    Component {
        id: listComponent
        ListView {
            id: list
            objectName: "playlistsListView"
            // The loader that made the list, while the list is loaded.
            readonly property ProfilePlaylistsLoader loader: list.parent as ProfilePlaylistsLoader
            model: (list.loader?.screen?.listings !== undefined && list.loader?.screen?.listings !== null) ? list.loader?.screen?.listings : null
            spacing: 10
            reuseItems: true
            clip: true
            onContentYChanged: list.loader?.reachedEnd(list)
            delegate: Item {
                id: row
                required property int index
                readonly property ProfilePlaylistsScreenModel screen: ((row.ListView.view?.parent as ProfilePlaylistsLoader)?.screen !== undefined && (row.ListView.view?.parent as ProfilePlaylistsLoader)?.screen !== null) ? (row.ListView.view?.parent as ProfilePlaylistsLoader)?.screen : null
                width: row.ListView.view ? row.ListView.view.width : 0
                height: 70
                ListingTileWidget {
                    anchors.fill: parent
                    listings: (row.screen?.listings !== undefined && row.screen?.listings !== null) ? row.screen?.listings : null
                    index: row.index
                    pageContext: (row.screen?.pageContext !== undefined && row.screen?.pageContext !== null) ? row.screen?.pageContext : null
                    refreshesPlaylists: true
                }
            }
            footer: Column {
                id: listFooter
                // The footer sits in the list's content item; the list, in the loader.
                readonly property Item view: listFooter.parent ? listFooter.parent.parent : null
                readonly property int placeholders: ((listFooter.view?.parent as ProfilePlaylistsLoader)?.screen?.placeholderCount !== undefined && (listFooter.view?.parent as ProfilePlaylistsLoader)?.screen?.placeholderCount !== null) ? (listFooter.view?.parent as ProfilePlaylistsLoader)?.screen?.placeholderCount : 0
                width: listFooter.view ? listFooter.view.width : 0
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
            objectName: "playlistsGridView"
            // The loader that made the grid, while the grid is loaded.
            readonly property ProfilePlaylistsLoader loader: grid.parent as ProfilePlaylistsLoader
            readonly property ProfilePlaylistsScreenModel screen: (grid.loader?.screen !== undefined && grid.loader?.screen !== null) ? grid.loader?.screen : null
            readonly property int columns: Math.max(1, (grid.screen?.gridColumns !== undefined && grid.screen?.gridColumns !== null) ? grid.screen?.gridColumns : 1)
            model: (grid.screen?.listings !== undefined && grid.screen?.listings !== null) ? grid.screen?.listings : null
            cellWidth: width / columns
            cellHeight: cellWidth / ((grid.screen?.gridChildAspectRatio !== undefined && grid.screen?.gridChildAspectRatio !== null) ? grid.screen?.gridChildAspectRatio : 1)
            reuseItems: true
            clip: true
            onContentYChanged: grid.loader?.reachedEnd(grid)
            delegate: Item {
                id: cell
                required property int index
                readonly property GridView view: cell.GridView.view as GridView
                readonly property ProfilePlaylistsScreenModel screen: ((cell.view?.parent as ProfilePlaylistsLoader)?.screen !== undefined && (cell.view?.parent as ProfilePlaylistsLoader)?.screen !== null) ? (cell.view?.parent as ProfilePlaylistsLoader)?.screen : null
                width: cell.view ? cell.view.cellWidth : 0
                height: cell.view ? cell.view.cellHeight : 0
                ListingCardWidget {
                    anchors.fill: parent
                    anchors.margins: 3.5
                    listings: (cell.screen?.listings !== undefined && cell.screen?.listings !== null) ? cell.screen?.listings : null
                    index: cell.index
                    pageContext: (cell.screen?.pageContext !== undefined && cell.screen?.pageContext !== null) ? cell.screen?.pageContext : null
                    refreshesPlaylists: true
                }
            }
            footer: Flow {
                id: gridFooter
                // The footer sits in the grid's content item; the grid, in the loader.
                readonly property GridView view: gridFooter.parent ? gridFooter.parent.parent as GridView : null
                width: gridFooter.view ? gridFooter.view.width : 0
                Repeater {
                    model: ((gridFooter.view?.parent as ProfilePlaylistsLoader)?.screen?.placeholderCount !== undefined && (gridFooter.view?.parent as ProfilePlaylistsLoader)?.screen?.placeholderCount !== null) ? (gridFooter.view?.parent as ProfilePlaylistsLoader)?.screen?.placeholderCount : 0
                    delegate: Item {
                        id: placeholderCell
                        // The repeater puts the cells into the footer; the footer sits in the grid's content item.
                        readonly property GridView grid: placeholderCell.parent?.parent?.parent as GridView
                        width: (placeholderCell.grid?.cellWidth !== undefined && placeholderCell.grid?.cellWidth !== null) ? placeholderCell.grid?.cellWidth : 0
                        height: (placeholderCell.grid?.cellHeight !== undefined && placeholderCell.grid?.cellHeight !== null) ? placeholderCell.grid?.cellHeight : 0
                        ListingCardPlaceholderWidget { anchors.fill: parent; anchors.margins: 3.5 }
                    }
                }
            }
        }
    }
}
