pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Profile

// A profile's collectible drops or the collectibles its wallet holds, as a
// grid of cards with pull to refresh and more at the end; the owner's
// "Mint Collectible Drop" above the drops.
CustomPageScaffold {
    id: page
    objectName: "ownedDropsCollectiblesScreen"

    readonly property string routeName: screenModel.routeName
    property var profileJSON: null
    property bool isDropsView: false
    property string pageTitle: ""
    readonly property OwnedDropsCollectiblesScreenModel model: screenModel
    readonly property Flickable gridView: grid
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: false
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    OwnedDropsCollectiblesScreenModel {
        id: screenModel
        view: page
        profileJSON: (page.profileJSON !== undefined && page.profileJSON !== null) ? page.profileJSON : null
        isDropsView: page.isDropsView
        pageTitle: page.pageTitle
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        title: page.pageTitle
        subTitle: screenModel.profileTitle
    }

    MintNewDropButtonWidget {
        id: mintButton
        objectName: "ownedDropsMintButton"
        visible: screenModel.showMintButton
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: page.sidePadding
    }

    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    LiquidPullToRefresh {
        id: pull
        anchors.fill: parent
        anchors.topMargin: mintButton.visible ? mintButton.height + 20 : 20
        visible: !screenModel.showEmptyState
        flickable: grid
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => screenModel.handlePullToRefresh())

        Item {
            anchors.fill: parent
            anchors.leftMargin: page.sidePadding
            anchors.rightMargin: page.sidePadding
            GridView {
                id: grid
                objectName: "ownedDropsGrid"
                anchors.top: parent.top
                anchors.bottom: placeholders.top
                anchors.left: parent.left
                anchors.right: parent.right
                readonly property int columns: Math.max(1, screenModel.gridColumns)
                model: screenModel.items
                cellWidth: width / columns
                cellHeight: cellWidth / screenModel.gridChildAspectRatio
                reuseItems: true
                clip: true
                activeFocusOnTab: true
                boundsBehavior: Flickable.StopAtBounds
                onContentYChanged: {
                    if (ScrollUtils.isReadyForInfiniteScroll(grid))
                        screenModel.loadMoreData()
                }
                delegate: screenModel.isDropsView ? dropCell : collectibleCell
            }
            // While a page loads: one row of cells under the items, or a
            // screenful when there are none yet.
            FeedPlaceholders {
                id: placeholders
                objectName: "ownedDropsPlaceholders"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Math.min(implicitHeight, parent.height)
                clip: true
                grid: true
                count: screenModel.placeholderCount
                cellWidth: grid.cellWidth
                cellHeight: grid.cellHeight
            }
        }
    }

    // One cell of each view: a drop's listing card, or an owned serial's card.
    Component {
        id: dropCell
        Item {
            id: cell
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            ListingCardWidget {
                objectName: "ownedDropCard_" + cell.index
                anchors.fill: parent
                anchors.margins: 3.5
                listings: screenModel.items
                index: cell.index
                pageContext: screenModel.pageContext
            }
        }
    }
    Component {
        id: collectibleCell
        Item {
            id: cell
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            NFTListingCardWidget {
                objectName: "ownedCollectibleCard_" + cell.index
                anchors.fill: parent
                anchors.margins: 3.5
                nft: screenModel.items.get(cell.index)
            }
        }
    }

    EmptyListingsWidget {
        objectName: "ownedDropsEmptyState"
        visible: screenModel.showEmptyState
        anchors.top: parent.top
        anchors.topMargin: mintButton.visible ? mintButton.height + 20 : 0
        width: parent.width
        height: WindowMetrics.windowSize.height / 2
        message: screenModel.emptyMessage
        pullToRefresh: true
        scrollable: true
        refreshAction: () => screenModel.handlePullToRefresh()
    }
}
