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

    FFSpinner {
        objectName: "walletNftsLoading"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        visible: nftsModel.isLoading
        width: 22; height: 22
    }

    Text {
        objectName: "nftsEmpty"
        anchors.centerIn: parent
        visible: nftsModel.showEmpty
        text: "No collectibles associated with account"
        font.family: "RocGrotesk"; font.pixelSize: 14; font.weight: 300; color: FFTheme.tertiary
    }
}
