import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Wallet

// The wallet page: the title with the Keys button, the Credits, Collectibles
// and History tabs switched by their headers or a swipe, each with its bar,
// the empty state when no wallet could be read (pulled down to read it
// again), and the page's tour.
CustomPageScaffold {
    id: page
    objectName: "walletScreen"

    readonly property string routeName: RouteNames.wallet
    readonly property WalletScreenModel model: screenModel
    readonly property alias tabContent: content
    readonly property alias actionBar: actionBar

    pageKey: routeName
    pageName: routeName
    dismissBottomPlayer: AppState.currentRouterLocation === RouteNames.path(routeName)
    backSwipeActionCallback: () => screenModel.swipe(1)
    onTap: unfocusNode.forceActiveFocus()

    WalletScreenModel {
        id: screenModel
        view: page
        onShowTourRequested: tour.start()
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    Item {
        id: column
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding

        Item {
            id: titleRow
            width: parent.width
            height: 50
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "Wallet"
                font.family: "RocGrotesk"; font.pixelSize: 25; color: "white"
            }
            FFTapArea {
                id: keys
                objectName: "walletKeysButton"
                visible: !screenModel.isLoading && screenModel.walletLoaded
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: keysRow.implicitWidth
                height: 30
                onActivated: screenModel.openKeys(page)
                Row {
                    id: keysRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text { text: "Keys"; font.family: "RocGrotesk"; font.pixelSize: 13; color: FFTheme.tertiary }
                    FFIcon { anchors.verticalCenter: parent.verticalCenter; name: "ri-key-2-line"; size: 16; color: FFTheme.tertiary }
                }
            }
        }

        FFSpinner {
            objectName: "walletLoading"
            visible: screenModel.isLoading
            anchors.top: titleRow.bottom
            anchors.topMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30; height: 30
            strokeWidth: 2
        }

        WalletTabHeaders {
            id: tabs
            screen: screenModel
            visible: !screenModel.isLoading && screenModel.walletLoaded
            anchors.top: titleRow.bottom
            anchors.topMargin: 30
            height: 43
            spacing: 25
            Repeater {
                id: tabHeaders
                model: screenModel.tabTitles
                delegate: FFTapArea {
                    id: header
                    required property string modelData
                    required property int index
                    readonly property bool selected: (header.parent as WalletTabHeaders)?.screen?.selectedTabIndex === header.index
                    objectName: "walletTab" + modelData
                    width: headerText.implicitWidth
                    height: 43
                    onActivated: (header.parent as WalletTabHeaders)?.screen?.selectTab(header.index)
                    Text {
                        id: headerText
                        text: header.modelData
                        font.family: "RocGrotesk"; font.pixelSize: 20; font.weight: 300
                        color: header.selected ? "white" : FFTheme.tertiary
                    }
                    Rectangle {
                        visible: header.selected
                        anchors.top: headerText.bottom
                        anchors.topMargin: 10
                        width: 70; height: 2; radius: 1
                        color: FFTheme.background30
                    }
                }
            }
        }

        WalletTabLoader {
            id: content
            objectName: "walletTabContent"
            screen: screenModel
            active: !screenModel.isLoading && screenModel.walletLoaded
            anchors.top: tabs.bottom
            anchors.topMargin: 10
            anchors.bottom: bar.top
            width: parent.width
            sourceComponent: screenModel.selectedTabIndex === 0 ? tokensTab
                           : screenModel.selectedTabIndex === 1 ? nftsTab : historyTab
            DragHandler {
                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                onActiveChanged: if (!active) screenModel.swipe(centroid.velocity.x)
            }
        }

        Item {
            id: bar
            anchors.bottom: parent.bottom
            width: parent.width
            height: content.active ? (screenModel.selectedTabIndex === 2 ? historyBar.implicitHeight : actionBar.implicitHeight) : 0
            AssetsSectionBottomBarWidget {
                id: actionBar
                anchors.fill: parent
                visible: content.active && screenModel.selectedTabIndex !== 2
                isNFTsTab: screenModel.selectedTabIndex === 1
                approved: screenModel.kycApproved
                onSendPressed: screenModel.openSend(page)
                onReceivePressed: screenModel.openReceive(page)
                onThirdPressed: screenModel.openBuySell(page)
            }
            TransactionsSectionBottomBarWidget {
                id: historyBar
                anchors.fill: parent
                visible: content.active && screenModel.selectedTabIndex === 2
            }
        }

        EmptyListingsWidget {
            objectName: "walletEmpty"
            visible: !screenModel.isLoading && !screenModel.walletLoaded
            anchors.top: titleRow.bottom
            width: parent.width
            height: WindowMetrics.windowSize.height / 2
            message: screenModel.noWalletMessage
            pullToRefresh: true
            scrollable: true
            refreshAction: () => screenModel.reloadWallet()
        }
    }

    Component { id: tokensTab; WalletTokensWidget { refreshFlag: ((parent as WalletTabLoader)?.screen?.refreshTokens !== undefined && (parent as WalletTabLoader)?.screen?.refreshTokens !== null) ? (parent as WalletTabLoader)?.screen?.refreshTokens : 0 } }
    Component { id: nftsTab; WalletNFTsWidget { refreshFlag: ((parent as WalletTabLoader)?.screen?.refreshNfts !== undefined && (parent as WalletTabLoader)?.screen?.refreshNfts !== null) ? (parent as WalletTabLoader)?.screen?.refreshNfts : 0 } }
    Component { id: historyTab; WalletTransactionsWidget {} }

    AppTourOverlay {
        id: tour
        objectName: "walletTour"
        anchors.fill: parent
        blurSource: column
        shadowOpacity: 0.3
        steps: screenModel.tourKeysOn ? screenModel.tourSteps : []
        resolveTarget: anchor => page.tourTarget(anchor)
        onFinished: screenModel.tourFinished()
    }

    function tourTarget(anchor) {
        if (!screenModel.tourKeysOn)
            return null
        switch (anchor) {
        case "keysButton": return keys.visible ? keys : null
        case "creditsTab": return tabHeaders.itemAt(0)
        case "collectiblesTab": return tabHeaders.itemAt(1)
        case "historyTab": return tabHeaders.itemAt(2)
        case "sendButton": return actionBar.visible && actionBar.sendButton.visible ? actionBar.sendButton : null
        case "receiveButton": return actionBar.visible ? actionBar.receiveButton : null
        case "buyButton": return actionBar.visible && actionBar.buyButton.visible ? actionBar.buyButton : null
        default: return null
        }
    }
}
