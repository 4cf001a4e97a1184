import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Shared

// The whole library page: the header (own library) or app bar (another
// profile's), the section tabs, the listings of the selected section as a
// grid of cards or a list of tiles, placeholders while a page loads, the
// empty state, the play-all control, paging on scroll, pull to refresh and
// swiping between tabs. Everything it shows comes from LibraryState.
CustomPageScaffold {
    id: page

    // The profile whose library is shown; none for the own library or an app link.
    property var profileJSON: null
    readonly property LibraryScreenContentModel model: contentModel
    readonly property Flickable listingsView: content.item as Flickable
    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: pageName
    dismissBottomPlayer: false
    showBottomNavigationBar: !contentModel.pageContext.swipeableMediaViewShowing
    backSwipeActionCallback: () => contentModel.onPageBackSwipeAction()
    forwardSwipeActionCallback: () => contentModel.onPageForwardSwipeAction()
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    LibraryScreenContentModel {
        id: contentModel
        view: page
        profileJSON: (page.profileJSON !== undefined && page.profileJSON !== null) ? page.profileJSON : null
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    LibraryAppBar {
        id: appBarItem
        objectName: "libraryAppBar"
        screen: contentModel
        visible: contentModel.showAppBar
        preferredHeight: contentModel.showAppBar ? undefined : 0
        title: "Library"
        subtitle: contentModel.appBarSubtitle
        actionWidget: Component {
            Row {
                id: barActions
                // Handed down by the bar.
                property LibraryScreenContentModel screen: null
                readonly property bool showPlayAll: (barActions.screen?.showPlayAll !== undefined && barActions.screen?.showPlayAll !== null) ? barActions.screen?.showPlayAll : false
                spacing: 15
                GridListToggleButtonItemWidget {
                    visible: barActions.showPlayAll
                    isListView: (barActions.screen?.isListViewSelected !== undefined && barActions.screen?.isListViewSelected !== null) ? barActions.screen?.isListViewSelected : false
                    onToggle: barActions.screen?.toggleListingsViewStyle()
                }
                LibraryPlayAllButton {
                    visible: barActions.showPlayAll
                    model: barActions.screen
                }
                MusicGlyph {
                    visible: !barActions.showPlayAll
                    name: "material-library-music"
                    size: 24
                    color: FFTheme.secondaryText
                }
            }
        }
    }

    Column {
        id: top
        x: page.sidePadding
        width: page.width - 2 * page.sidePadding
        spacing: 10
        topPadding: contentModel.showHeaderRow ? 10 : 0

        Item {
            objectName: "libraryHeaderRow"
            visible: contentModel.showHeaderRow
            width: parent.width
            height: visible ? Math.max(heading.implicitHeight, actions.implicitHeight) : 0

            Text {
                id: heading
                anchors.verticalCenter: parent.verticalCenter
                text: "Library"
                color: "white"
                font.family: "RocGrotesk"
                font.pixelSize: 25
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 15
                GoToPlayQueueButtonItemWidget {}
                GridListToggleButtonItemWidget {
                    objectName: "libraryGridListToggle"
                    isListView: contentModel.isListViewSelected
                    viewWord: true
                    alignment: Qt.AlignRight
                    onToggle: contentModel.toggleListingsViewStyle()
                }
                LibraryPlayAllButton {
                    visible: contentModel.showPlayAll
                    model: contentModel
                }
            }
        }

        LibraryTabRow {
            id: tabRow
            objectName: "libraryTabRow"
            screen: contentModel
            visible: contentModel.showTabRow
            width: parent.width
            height: visible ? 46.5 : 0
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: contentModel.libraryTabs
            delegate: TabItemWidget {
                id: tab
                required property int index
                required property string modelData
                readonly property LibraryScreenContentModel screen: ((tab.ListView.view as LibraryTabRow)?.screen !== undefined && (tab.ListView.view as LibraryTabRow)?.screen !== null) ? (tab.ListView.view as LibraryTabRow)?.screen : null
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                title: (tab.screen?.libraryTabTitles[tab.index] !== undefined && tab.screen?.libraryTabTitles[tab.index] !== null) ? tab.screen?.libraryTabTitles[tab.index] : ""
                isSelected: tab.modelData === tab.screen?.selectedSection
                onTap: tab.screen?.selectLibraryTab(tab.index)
            }
        }
    }

    Item {
        id: contentArea
        objectName: "libraryContent"
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        DragHandler {
            id: swipe
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: if (!active) contentModel.horizontalSwipeEnded(centroid.velocity.x)
        }

        AsyncActionRunner {
            id: refreshRunner
            onFinished: pull.finishRefresh()
        }

        LiquidPullToRefresh {
            id: pull
            anchors.fill: parent
            visible: contentModel.hasListings || contentModel.isLoading
            flickable: content.item as Flickable
            refreshHeight: 70
            onRefresh: refreshRunner.run(() => contentModel.handlePullToRefresh())

            LibraryListingsLoader {
                id: content
                screen: contentModel
                anchors.fill: parent
                anchors.leftMargin: page.sidePadding
                anchors.rightMargin: page.sidePadding
                sourceComponent: contentModel.isListViewSelected ? listComponent : gridComponent
            }
        }

        EmptyListingsWidget {
            objectName: "libraryEmptyState"
            visible: contentModel.showEmptyState
            width: parent.width
            height: WindowMetrics.windowSize.height / 2
            message: contentModel.emptyText
            pullToRefresh: true
            scrollable: true
            refreshAction: () => contentModel.handlePullToRefresh()
        }
    }

    Component {
        id: listComponent
        ListView {
            id: list
            objectName: "libraryListView"
            // The loader that made the list, while the list is loaded.
            readonly property LibraryListingsLoader loader: list.parent as LibraryListingsLoader
            model: (list.loader?.screen?.listings !== undefined && list.loader?.screen?.listings !== null) ? list.loader?.screen?.listings : null
            spacing: 10
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: list.loader?.reachedEnd(list)
            delegate: Item {
                id: row
                required property int index
                required property string nftTokenId
                required property string nftName
                required property string nftSerial
                required property string nftImage
                readonly property LibraryScreenContentModel screen: ((row.ListView.view?.parent as LibraryListingsLoader)?.screen !== undefined && (row.ListView.view?.parent as LibraryListingsLoader)?.screen !== null) ? (row.ListView.view?.parent as LibraryListingsLoader)?.screen : null
                width: row.ListView.view ? row.ListView.view.width : 0
                height: 70
                LibraryTileLoader {
                    anchors.fill: parent
                    screen: row.screen
                    index: row.index
                    sourceComponent: row.screen?.isOwnedCollectibles ? nftTile : listingTile
                }
                Component {
                    id: listingTile
                    ListingTileWidget {
                        id: tile
                        readonly property LibraryTileLoader slot: tile.parent as LibraryTileLoader
                        listings: (tile.slot?.screen?.listings !== undefined && tile.slot?.screen?.listings !== null) ? tile.slot?.screen?.listings : null
                        index: tile.slot ? tile.slot.index : -1
                        pageContext: (tile.slot?.screen?.pageContext !== undefined && tile.slot?.screen?.pageContext !== null) ? tile.slot?.screen?.pageContext : null
                    }
                }
                Component {
                    id: nftTile
                    NFTListingTileWidget {
                        id: nftTileItem
                        readonly property LibraryTileLoader slot: nftTileItem.parent as LibraryTileLoader
                        nft: {
                            const listing = nftTileItem.slot?.screen?.listings.get(nftTileItem.slot.index)
                            return (listing !== undefined && listing !== null) ? listing : ({})
                        }
                    }
                }
            }
            footer: Column {
                id: listFooter
                // The footer sits in the list's content item; the list, in the loader.
                readonly property Item view: listFooter.parent ? listFooter.parent.parent : null
                readonly property int placeholders: ((listFooter.view?.parent as LibraryListingsLoader)?.screen?.placeholderCount !== undefined && (listFooter.view?.parent as LibraryListingsLoader)?.screen?.placeholderCount !== null) ? (listFooter.view?.parent as LibraryListingsLoader)?.screen?.placeholderCount : 0
                width: listFooter.view ? listFooter.view.width : 0
                topPadding: listFooter.placeholders > 0 ? 15 : 0
                bottomPadding: listFooter.placeholders > 0 ? 15 : 0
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
            objectName: "libraryGridView"
            // The loader that made the grid, while the grid is loaded.
            readonly property LibraryListingsLoader loader: grid.parent as LibraryListingsLoader
            readonly property LibraryScreenContentModel screen: (grid.loader?.screen !== undefined && grid.loader?.screen !== null) ? grid.loader?.screen : null
            readonly property int columns: Math.max(1, (grid.screen?.gridColumns !== undefined && grid.screen?.gridColumns !== null) ? grid.screen?.gridColumns : 1)
            model: (grid.screen?.listings !== undefined && grid.screen?.listings !== null) ? grid.screen?.listings : null
            cellWidth: width / columns
            cellHeight: cellWidth / ((grid.screen?.gridChildAspectRatio !== undefined && grid.screen?.gridChildAspectRatio !== null) ? grid.screen?.gridChildAspectRatio : 1)
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: grid.loader?.reachedEnd(grid)
            delegate: Item {
                id: cell
                required property int index
                required property string nftTokenId
                required property string nftName
                required property string nftSerial
                required property string nftImage
                readonly property GridView view: cell.GridView.view as GridView
                readonly property LibraryScreenContentModel screen: ((cell.view?.parent as LibraryListingsLoader)?.screen !== undefined && (cell.view?.parent as LibraryListingsLoader)?.screen !== null) ? (cell.view?.parent as LibraryListingsLoader)?.screen : null
                width: cell.view ? cell.view.cellWidth : 0
                height: cell.view ? cell.view.cellHeight : 0
                LibraryTileLoader {
                    anchors.fill: parent
                    anchors.margins: 3.5
                    screen: cell.screen
                    index: cell.index
                    sourceComponent: cell.screen?.isOwnedCollectibles ? nftCard : listingCard
                }
                Component {
                    id: listingCard
                    ListingCardWidget {
                        id: card
                        readonly property LibraryTileLoader slot: card.parent as LibraryTileLoader
                        listings: (card.slot?.screen?.listings !== undefined && card.slot?.screen?.listings !== null) ? card.slot?.screen?.listings : null
                        index: card.slot ? card.slot.index : -1
                        pageContext: (card.slot?.screen?.pageContext !== undefined && card.slot?.screen?.pageContext !== null) ? card.slot?.screen?.pageContext : null
                        refreshesPlaylists: (card.slot?.screen?.isSavedPlaylists !== undefined && card.slot?.screen?.isSavedPlaylists !== null) ? card.slot?.screen?.isSavedPlaylists : false
                    }
                }
                Component {
                    id: nftCard
                    NFTListingCardWidget {
                        id: nftCardItem
                        readonly property LibraryTileLoader slot: nftCardItem.parent as LibraryTileLoader
                        nft: {
                            const listing = nftCardItem.slot?.screen?.listings.get(nftCardItem.slot.index)
                            return (listing !== undefined && listing !== null) ? listing : ({})
                        }
                    }
                }
            }
            footer: Flow {
                id: gridFooter
                // The footer sits in the grid's content item; the grid, in the loader.
                readonly property GridView view: (gridFooter.parent ? gridFooter.parent.parent : null) as GridView
                width: gridFooter.view ? gridFooter.view.width : 0
                Repeater {
                    model: ((gridFooter.view?.parent as LibraryListingsLoader)?.screen?.placeholderCount !== undefined && (gridFooter.view?.parent as LibraryListingsLoader)?.screen?.placeholderCount !== null) ? (gridFooter.view?.parent as LibraryListingsLoader)?.screen?.placeholderCount : 0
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
