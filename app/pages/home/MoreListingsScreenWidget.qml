import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Home

// The full listing of one home section, page by page, as a grid of cards or
// a list of tiles. A collectibles section adds the mint-new-drop button
// under the title bar, which scrolls away with the list.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.moreListings
    property var sectionJSON: null
    property var sectionTitle: null
    readonly property MoreListingsScreenModel model: screenModel
    readonly property Flickable listingsView: content.item
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    dismissBottomPlayer: false
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    MoreListingsScreenModel {
        id: screenModel
        view: page
        sectionJSON: page.sectionJSON ?? null
        sectionTitle: page.sectionTitle ?? ""
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleActionButtonAppBarWidget {
        id: appBarItem
        title: screenModel.title
        actionWidget: Component {
            GridListToggleButtonItemWidget {
                objectName: "moreListingsGridListToggle"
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
        objectName: "moreListingsEmptyState"
        visible: screenModel.showEmptyState
        width: parent.width
        height: WindowMetrics.windowSize.height / 2
        anchors.verticalCenter: parent.verticalCenter
        message: screenModel.emptyText
        pullToRefresh: true
        scrollable: true
    }

    Component {
        id: mintRow
        Item {
            width: parent ? parent.width : 0
            height: screenModel.isNFTSection ? 66 : 20
            Loader {
                objectName: "moreListingsMintButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                active: screenModel.isNFTSection
                sourceComponent: Component { MintNewDropButtonWidget {} }
            }
        }
    }

    Component {
        id: listComponent
        ListView {
            id: list
            objectName: "moreListingsListView"
            model: screenModel.listings
            spacing: 10
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: page.reachedEnd(list)
            header: Loader { width: list.width; sourceComponent: mintRow }
            delegate: Item {
                id: row
                required property int index
                width: ListView.view ? ListView.view.width : 0
                height: 70
                ListingTileWidget {
                    anchors.fill: parent
                    listings: screenModel.listings
                    index: row.index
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
            objectName: "moreListingsGridView"
            readonly property int columns: Math.max(1, screenModel.gridColumns)
            model: screenModel.listings
            cellWidth: width / columns
            cellHeight: cellWidth / screenModel.gridChildAspectRatio
            reuseItems: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: page.reachedEnd(grid)
            header: Loader { width: grid.width; sourceComponent: mintRow }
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
