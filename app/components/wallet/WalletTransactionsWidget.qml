import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The History tab: the type filter and the transactions, twenty more each
// time the list is scrolled to its end; a pull reloads the first page, and
// placeholder rows shimmer while a page loads.
Item {
    id: root
    objectName: "walletTransactions"

    readonly property alias transactionsModel: txModel

    WalletTransactionsModel { id: txModel; view: root }

    FFDropDown {
        id: filter
        objectName: "transactionTypeFilter"
        visible: txModel.typeTitles.length > 0
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.right: parent.right
        width: 200
        height: 30
        options: txModel.typeTitles
        hintText: txModel.selectedType >= 0 ? txModel.typeTitles[txModel.selectedType] : "Filter"
        controller: FormFieldController { id: typeController }
        onChanged: value => txModel.selectType(txModel.typeTitles.indexOf(value))
    }

    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    LiquidPullToRefresh {
        id: pull
        objectName: "walletHistoryPull"
        anchors.fill: parent
        anchors.topMargin: filter.visible ? 50 : 10
        visible: !txModel.showEmpty
        refreshHeight: 70
        springDurationMs: 300
        speedFactor: 1
        borderWidth: 2
        fadeChild: false
        color: "transparent"
        backgroundColor: "white"
        innerCircleColor: "transparent"
        onRefresh: refreshRunner.run(() => txModel.pullToRefresh())

        ListView {
            id: list
            objectName: "walletHistoryList"
            anchors.fill: parent
            clip: true
            spacing: 10
            model: txModel.rows
            // Rows scrolled out are kept for the rows scrolled in.
            reuseItems: true
            delegate: TransactionItemWidget {
                id: item
                width: item.ListView.view ? item.ListView.view.width : 0
                rows: item.ListView.view ? item.ListView.view.model as WalletTransactionRows : null
            }
            onContentYChanged: {
                if (contentHeight > height && ScrollUtils.isReadyForInfiniteScroll(list))
                    txModel.loadMore()
            }
        }
    }

    // While a page loads: the placeholder rows, under the rows shown.
    Item {
        anchors.fill: pull
        clip: true
        visible: txModel.isLoading
        Column {
            objectName: "walletHistoryLoading"
            width: parent.width
            y: list.count > 0 ? Math.max(0, list.contentHeight - list.contentY + 10) : 0
            spacing: 10
            Repeater {
                model: txModel.isLoading ? 8 : 0
                delegate: TransactionItemPlaceholderWidget { width: parent ? parent.width : 0 }
            }
        }
    }

    EmptyListingsWidget {
        objectName: "historyEmpty"
        anchors.top: pull.top
        width: parent.width
        height: WindowMetrics.windowSize.height / 2
        visible: txModel.showEmpty
        message: "No transactions"
        pullToRefresh: true
        scrollable: true
        refreshAction: () => txModel.pullToRefresh()
    }
}
