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
    readonly property Flickable listingsView: content.item
    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: pageName
    showBottomNavigationBar: !contentModel.isSwipeableMediaViewShowing
    dismissBottomPlayer: false
    backSwipeActionCallback: () => contentModel.onPageBackSwipeAction()
    forwardSwipeActionCallback: () => contentModel.onPageForwardSwipeAction()
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    LibraryScreenContentModel {
        id: contentModel
        view: page
        profileJSON: page.profileJSON ?? null
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleActionButtonAppBarWidget {
        id: appBarItem
        objectName: "libraryAppBar"
        visible: contentModel.showAppBar
        preferredHeight: contentModel.showAppBar ? undefined : 0
        title: "Library"
        subtitle: contentModel.appBarSubtitle
        actionWidget: Component {
            Row {
                spacing: 15
                GridListToggleButtonItemWidget {
                    visible: contentModel.showPlayAll
                    isListView: contentModel.isListViewSelected
                    onToggle: contentModel.toggleListingsViewStyle()
                }
                LibraryPlayAllButton {
                    visible: contentModel.showPlayAll
                    model: contentModel
                }
                MusicGlyph {
                    visible: !contentModel.showPlayAll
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
                Rectangle {
                    objectName: "libraryUploadSongsButton"
                    visible: contentModel.canUploadSongs
                    anchors.verticalCenter: parent.verticalCenter
                    width: uploadLabel.implicitWidth + 28
                    height: 34
                    radius: 17
                    color: FFTheme.primaryButtonBackground
                    Text {
                        id: uploadLabel
                        anchors.centerIn: parent
                        text: "Upload music"
                        color: FFTheme.primaryButtonText
                        font.family: "RocGrotesk"
                        font.pixelSize: 14
                    }
                    FFTapArea {
                        objectName: "libraryUploadSongsTap"
                        anchors.fill: parent
                        ringRadius: 17
                        onActivated: contentModel.uploadSongs()
                    }
                }
                GoToPlayQueueButtonItemWidget {}
                GridListToggleButtonItemWidget {
                    objectName: "libraryGridListToggle"
                    isListView: contentModel.isListViewSelected
                    alignment: Qt.AlignRight
                    onToggle: contentModel.toggleListingsViewStyle()
                }
                LibraryPlayAllButton {
                    visible: contentModel.showPlayAll
                    model: contentModel
                }
            }
        }

        ListView {
            id: tabRow
            objectName: "libraryTabRow"
            visible: contentModel.showTabRow
            width: parent.width
            height: visible ? 46.5 : 0
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: contentModel.libraryTabs
            delegate: TabItemWidget {
                required property int index
                required property string modelData
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                title: contentModel.libraryTabTitles[index] ?? ""
                isSelected: modelData === contentModel.selectedSection
                onTap: contentModel.selectLibraryTab(index)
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
            flickable: content.item
            refreshHeight: 70
            onRefresh: refreshRunner.run(() => contentModel.handlePullToRefresh())

            Loader {
                id: content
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

    function reachedEnd(view) {
        if (ScrollUtils.isReadyForInfiniteScroll(view))
            contentModel.loadMoreData()
    }

    Component {
        id: listComponent
        ListView {
            id: list
            objectName: "libraryListView"
            model: contentModel.listings
            spacing: 10
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: page.reachedEnd(list)
            delegate: Item {
                id: row
                required property int index
                required property string nftTokenId
                required property string nftName
                required property string nftSerial
                required property string nftImage
                width: ListView.view ? ListView.view.width : 0
                height: 70
                Loader {
                    anchors.fill: parent
                    sourceComponent: contentModel.isOwnedCollectibles ? nftTile : listingTile
                }
                Component {
                    id: listingTile
                    ListingTileWidget {
                        listings: contentModel.listings
                        index: row.index
                        pageContext: contentModel.pageContext
                    }
                }
                Component {
                    id: nftTile
                    NFTListingTileWidget {
                        nft: contentModel.listings.get(row.index)
                    }
                }
            }
            footer: Column {
                width: list.width
                topPadding: contentModel.placeholderCount > 0 ? 15 : 0
                bottomPadding: contentModel.placeholderCount > 0 ? 15 : 0
                spacing: 10
                Repeater {
                    model: contentModel.placeholderCount
                    delegate: ListingTilePlaceholderWidget { width: list.width }
                }
            }
        }
    }

    Component {
        id: gridComponent
        GridView {
            id: grid
            objectName: "libraryGridView"
            readonly property int columns: Math.max(1, contentModel.gridColumns)
            model: contentModel.listings
            cellWidth: width / columns
            cellHeight: cellWidth / contentModel.gridChildAspectRatio
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: page.reachedEnd(grid)
            delegate: Item {
                id: cell
                required property int index
                required property string nftTokenId
                required property string nftName
                required property string nftSerial
                required property string nftImage
                width: grid.cellWidth
                height: grid.cellHeight
                Loader {
                    anchors.fill: parent
                    anchors.margins: 3.5
                    sourceComponent: contentModel.isOwnedCollectibles ? nftCard : listingCard
                }
                Component {
                    id: listingCard
                    ListingCardWidget {
                        listings: contentModel.listings
                        index: cell.index
                        pageContext: contentModel.pageContext
                        refreshesPlaylists: contentModel.isSavedPlaylists
                    }
                }
                Component {
                    id: nftCard
                    NFTListingCardWidget {
                        nft: contentModel.listings.get(cell.index)
                    }
                }
            }
            footer: Flow {
                width: grid.width
                Repeater {
                    model: contentModel.placeholderCount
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
