import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The Collectibles tab: a grid of the collectibles held, a page more as it
// is scrolled to its end.
Item {
    id: root
    objectName: "walletNfts"

    property int refreshFlag: 0
    readonly property alias nftsModel: nftsModel

    onRefreshFlagChanged: nftsModel.pullToRefresh()

    WalletNFTsModel { id: nftsModel; view: root }

    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    LiquidPullToRefresh {
        id: pull
        objectName: "walletNftsPull"
        anchors.fill: parent
        visible: !nftsModel.showEmpty
        refreshHeight: 70
        springDurationMs: 300
        speedFactor: 1
        borderWidth: 2
        fadeChild: false
        color: "transparent"
        backgroundColor: "white"
        innerCircleColor: "transparent"
        onRefresh: refreshRunner.run(() => nftsModel.pullToRefresh())

        GridView {
            id: grid
            objectName: "walletNftsGrid"
            anchors.fill: parent
            anchors.topMargin: 20
            clip: true
            readonly property int columns: Math.max(1, Math.floor(width / (GlobalConstants.isLargeScreen ? 167 : 117)))
            cellWidth: width / columns
            cellHeight: cellWidth * 1.45
            model: nftsModel.nfts
            delegate: Item {
                id: cell
                required property walletCollectibleRow modelData
                readonly property GridView view: cell.GridView.view as GridView
                width: cell.view ? cell.view.cellWidth : 0
                height: cell.view ? cell.view.cellHeight : 0
                NFTListingCardWidget {
                    anchors.fill: parent
                    anchors.margins: 3.5
                    nft: cell.modelData.nft
                }
            }
            onContentYChanged: {
                if (contentHeight > height && ScrollUtils.isReadyForInfiniteScroll(grid))
                    nftsModel.loadMore()
            }
        }
    }

    // While a page loads: shimmering cards in the grid's cells, a full page
    // when the grid is empty and one row under it otherwise.
    Item {
        anchors.fill: pull
        anchors.topMargin: 20
        clip: true
        visible: nftsModel.isLoading
        Grid {
            id: loadingGrid
            objectName: "walletNftsLoading"
            readonly property int cells: !nftsModel.isLoading ? 0 : (grid.count === 0 ? nftsModel.pageSize : grid.columns)
            width: parent.width
            columns: grid.columns
            y: grid.count > 0 ? Math.max(0, grid.contentHeight - grid.contentY + 10) : 0
            Repeater {
                model: loadingGrid.cells
                delegate: Item {
                    ListingCardPlaceholderWidget { anchors.fill: parent; anchors.margins: 3.5 }
                }
                // Each card takes the grid's cell.
                onItemAdded: (index, item) => {
                    item.width = Qt.binding(() => grid.cellWidth)
                    item.height = Qt.binding(() => grid.cellHeight)
                }
            }
        }
    }

    EmptyListingsWidget {
        objectName: "nftsEmpty"
        anchors.top: parent.top
        width: parent.width
        height: WindowMetrics.windowSize.height / 2
        visible: nftsModel.showEmpty
        message: "No collectibles associated with account"
        pullToRefresh: true
        scrollable: true
        refreshAction: () => nftsModel.pullToRefresh()
    }
}
