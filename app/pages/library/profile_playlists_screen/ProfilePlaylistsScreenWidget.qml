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
    readonly property Flickable listingsView: content.item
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
        profileJSON: page.profileJSON ?? null
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleActionButtonAppBarWidget {
        id: appBarItem
        title: "Playlists"
        subtitle: screenModel.profileTitle
        actionWidget: Component {
            GridListToggleButtonItemWidget {
                objectName: "playlistsGridListToggle"
                isListView: screenModel.isListViewSelected
                onToggle: screenModel.toggleListingsViewStyle()
            }
        }
    }

    function reachedEnd(view) {
        if (ScrollUtils.isReadyForInfiniteScroll(view))
            screenModel.loadMoreData()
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
        flickable: content.item
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => screenModel.handlePullToRefresh())

        Loader {
            id: content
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
            model: screenModel.listings
            spacing: 10
            reuseItems: true
            clip: true
            onContentYChanged: page.reachedEnd(list)
            delegate: Item {
                id: row
                required property int index
                width: ListView.view ? ListView.view.width : 0
                height: 70
                ListingTileWidget {
                    anchors.fill: parent
                    listings: screenModel.listings
                    index: row.index
                    pageContext: screenModel.pageContext
                    refreshesPlaylists: true
                }
            }
            footer: Column {
                width: list.width
                topPadding: screenModel.placeholderCount > 0 ? 15 : 0
                bottomPadding: topPadding
                spacing: 10
                Repeater {
                    model: screenModel.placeholderCount
                    delegate: ListingTilePlaceholderWidget { width: list.width }
                }
            }
        }
    }

    Component {
        id: gridComponent
        GridView {
            id: grid
            objectName: "playlistsGridView"
            readonly property int columns: Math.max(1, screenModel.gridColumns)
            model: screenModel.listings
            cellWidth: width / columns
            cellHeight: cellWidth / screenModel.gridChildAspectRatio
            reuseItems: true
            clip: true
            onContentYChanged: page.reachedEnd(grid)
            delegate: Item {
                id: cell
                required property int index
                width: grid.cellWidth
                height: grid.cellHeight
                ListingCardWidget {
                    anchors.fill: parent
                    anchors.margins: 3.5
                    listings: screenModel.listings
                    index: cell.index
                    pageContext: screenModel.pageContext
                    refreshesPlaylists: true
                }
            }
            footer: Flow {
                width: grid.width
                Repeater {
                    model: screenModel.placeholderCount
                    delegate: Item {
                        width: grid.cellWidth
                        height: grid.cellHeight
                        ListingCardPlaceholderWidget { anchors.fill: parent; anchors.margins: 3.5 }
                    }
                }
            }
        }
    }
}
