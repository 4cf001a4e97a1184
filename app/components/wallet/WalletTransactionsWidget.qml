pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The History tab: the type filter and the transactions, twenty more each
// time the list is scrolled to its end.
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

    ListView {
        id: list
        objectName: "walletHistoryList"
        anchors.fill: parent
        anchors.topMargin: filter.visible ? 50 : 10
        clip: true
        spacing: 10
        model: txModel.rows
        // Rows scrolled out are kept for the rows scrolled in.
        reuseItems: true
        delegate: SideSheetTransactionItemWidget {
            width: ListView.view.width
            rows: txModel.rows
        }
        onContentYChanged: {
            if (contentHeight > height && ScrollUtils.isReadyForInfiniteScroll(list))
                txModel.loadMore()
        }
    }

    FFSpinner {
        objectName: "walletHistoryLoading"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        visible: txModel.isLoading
        width: 22; height: 22
    }

    Text {
        objectName: "historyEmpty"
        anchors.centerIn: parent
        visible: txModel.showEmpty
        text: "No transactions"
        font.family: "RocGrotesk"; font.pixelSize: 14; font.weight: 300; color: FFTheme.tertiary
    }
}
