import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The Credits tab: the zero-balance choice and one row per fungible token.
Item {
    id: root
    objectName: "walletTokens"

    // Flipped by the page to ask for a reload.
    property int refreshFlag: 0
    readonly property alias tokensModel: tokensModel

    onRefreshFlagChanged: tokensModel.pullToRefresh()

    WalletTokensModel { id: tokensModel; view: root }

    Column {
        id: toggle
        anchors.top: parent.top
        anchors.topMargin: 15
        anchors.right: parent.right
        visible: !tokensModel.isLoading
        FFTapArea {
            objectName: "zeroBalanceToggle"
            width: toggleRow.implicitWidth
            height: toggleRow.implicitHeight
            onActivated: tokensModel.toggleZeroBalance()
            Row {
                id: toggleRow
                spacing: 5
                Text {
                    objectName: "zeroBalanceText"
                    text: tokensModel.toggleText
                    font.family: "RocGrotesk"; font.pixelSize: 12; font.weight: 300; color: FFTheme.tertiary
                }
                FFSpinner { visible: tokensModel.toggling; width: 15; height: 15; strokeWidth: 2 }
                FFIcon {
                    visible: !tokensModel.toggling
                    anchors.verticalCenter: parent.verticalCenter
                    name: tokensModel.hideZero ? "ri-checkbox-blank-circle-line" : "ri-checkbox-blank-circle-fill"
                    size: 15; color: FFTheme.mutedIcon
                }
            }
        }
    }

    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    LiquidPullToRefresh {
        id: pull
        objectName: "walletTokensPull"
        anchors.fill: parent
        anchors.topMargin: 45
        visible: !tokensModel.isLoading && !tokensModel.showEmpty
        refreshHeight: 70
        springDurationMs: 300
        speedFactor: 1
        borderWidth: 2
        fadeChild: false
        color: "transparent"
        backgroundColor: "white"
        innerCircleColor: "transparent"
        onRefresh: refreshRunner.run(() => tokensModel.pullToRefresh())

        WalletTokensList {
            id: list
            objectName: "walletTokensList"
            tokens: tokensModel
            anchors.fill: parent
            clip: true
            spacing: 10
            topMargin: 15
            bottomMargin: 15
            model: tokensModel.rows
            delegate: TokenItemWidget {
                id: row
                width: row.ListView.view ? row.ListView.view.width : 0
                tokens: ((row.ListView.view as WalletTokensList)?.tokens !== undefined && (row.ListView.view as WalletTokensList)?.tokens !== null) ? (row.ListView.view as WalletTokensList)?.tokens : null
            }
        }
    }

    // While the exchange's list loads: placeholder rows alone, nothing else.
    Column {
        objectName: "walletTokensLoading"
        anchors.fill: parent
        anchors.bottomMargin: 15
        spacing: 10
        clip: true
        visible: tokensModel.isLoading
        Repeater {
            model: tokensModel.isLoading ? 8 : 0
            delegate: TokenItemPlaceholderWidget { width: parent ? parent.width : 0 }
        }
    }

    EmptyListingsWidget {
        objectName: "tokensEmpty"
        anchors.top: parent.top
        anchors.topMargin: 45
        width: parent.width
        height: WindowMetrics.windowSize.height / 2
        visible: tokensModel.showEmpty
        message: "No tokens associated with account"
        pullToRefresh: true
        scrollable: true
        refreshAction: () => tokensModel.pullToRefresh()
    }
}
