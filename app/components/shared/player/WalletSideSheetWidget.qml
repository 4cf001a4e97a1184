pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The wallet history beside the desktop player: "Transaction History", the
// link to the wallet, the transactions page by page as the list is scrolled
// to its end, and the token price bar.
Rectangle {
    id: root
    objectName: "walletSideSheet"

    readonly property alias sheetModel: sheetModel

    color: FFTheme.primaryBackground
    implicitWidth: 420
    implicitHeight: 500

    WalletSideSheetModel { id: sheetModel }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 10
        anchors.bottomMargin: 20
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(titleText.implicitHeight, walletLink.implicitHeight)
            Text {
                id: titleText
                anchors.centerIn: parent
                text: "Transaction History"
                font.family: "RocGrotesk"
                font.pixelSize: 17
                color: "white"
            }
            Row {
                id: walletLink
                objectName: "walletLink"
                anchors.right: parent.right
                anchors.top: parent.top
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Wallet"
                    font.family: "RocGrotesk"
                    font.pixelSize: 10
                    font.weight: 300
                    color: FFTheme.tertiary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Icons.glyph("ri-external-link-line")
                    font.family: Icons.family("ri-external-link-line")
                    font.pixelSize: 14
                    color: FFTheme.tertiary
                }
            }
            FFTapArea {
                objectName: "walletLinkTapArea"
                anchors.fill: walletLink
                onActivated: sheetModel.openWallet()
            }
        }

        ListView {
            id: list
            objectName: "walletTransactionsList"
            visible: sheetModel.count > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 25
            Layout.bottomMargin: 10
            clip: true
            spacing: 10
            topMargin: 15
            bottomMargin: 15
            model: sheetModel.rows
            // Rows scrolled out are kept for the rows scrolled in.
            reuseItems: true
            delegate: SideSheetTransactionItemWidget {
                width: ListView.view.width
                rows: sheetModel.rows
            }
            // Pages come only by scrolling to the end: a list that fits asks
            // for nothing more.
            onContentYChanged: {
                if (contentHeight + topMargin + bottomMargin > height && ScrollUtils.isReadyForInfiniteScroll(list))
                    sheetModel.loadMoreData()
            }
        }

        FFSpinner {
            objectName: "walletSheetSpinner"
            visible: sheetModel.loading
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 25
            Layout.preferredWidth: 15
            Layout.preferredHeight: 15
            strokeWidth: 2
        }

        Item {
            visible: sheetModel.emptyText !== ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                objectName: "walletSheetEmptyText"
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: sheetModel.emptyText
                font.family: "RocGrotesk"
                font.pixelSize: 14
                font.weight: 300
                color: FFTheme.tertiary
            }
        }

        // Keeps the bar at the bottom while the list is short or loading.
        Item {
            visible: sheetModel.count === 0 && sheetModel.emptyText === ""
            Layout.fillHeight: true
        }

        TransactionsSectionBottomBarWidget {
            visible: sheetModel.showBottomBar
            Layout.fillWidth: true
            inSideSheet: true
        }
    }
}
