import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Shared

// Who listened to a song, how long, what each listen was worth and the
// transfers that settled it, twelve listens at a time as the list scrolls.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.songTransactionsHistory
    property var songJSON: null

    readonly property alias model: screenModel
    readonly property alias list: scroller

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    appBar: titleBar
    onTap: unfocusNode.forceActiveFocus()

    SongTransactionsHistoryScreenModel {
        id: screenModel
        view: page
        songJSON: page.songJSON
    }

    SubtitleAppBarWidget {
        id: titleBar
        title: "Transaction History"
        subTitle: screenModel.subtitle
        icon: Component { FFIcon { name: "ri-exchange-line"; size: 20; color: FFTheme.primaryText } }
    }
    Item {
        id: unfocusNode
        width: 0
        height: 0
    }

    readonly property var greyStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                           { "fontSize": 12, "color": FFTheme.secondaryText })

    // A field the keyboard reaches below the fold scrolls into view.
    FFFocusReveal {
        active: true
    }

    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    // Pulled past the top: the first page again, the rows kept until it comes.
    LiquidPullToRefresh {
        id: pull
        objectName: "listensPullToRefresh"
        anchors.fill: parent
        flickable: scroller
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => screenModel.handlePullToRefresh())

    Flickable {
        id: scroller
        objectName: "listensList"
        anchors.fill: parent
        clip: true
        contentWidth: width
        // Always scrollable, so that a short list can be pulled too.
        contentHeight: Math.max(height + 1, body.implicitHeight + 40)
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: {
            if (ScrollUtils.isReadyForInfiniteScroll(scroller))
                screenModel.loadMoreData()
        }

        SongListensColumn {
            id: body
            screen: screenModel
            greyStyle: page.greyStyle
            x: GlobalConstants.pageLeftRightPadding
            y: 20
            width: scroller.width - 2 * GlobalConstants.pageLeftRightPadding
            spacing: 10

            Repeater {
                model: screenModel.rows
                delegate: Rectangle {
                    id: row
                    required property listenRow modelData
                    objectName: "listenRow"
                    readonly property SongListensColumn list: row.parent as SongListensColumn
                    readonly property var greyStyle: row.list ? row.list.greyStyle : FFTheme.bodyMedium()
                    width: row.list ? row.list.width : 0
                    height: 92
                    radius: 20
                    color: FFTheme.background19

                    FFTapArea {
                        id: who
                        objectName: "listenProfile"
                        x: 14
                        y: 10
                        width: Math.min(row.width / 2, whoRow.implicitWidth)
                        height: 36
                        ringRadius: 8
                        onActivated: row.list?.screen?.openProfile(row.modelData.keyword)
                        Row {
                            id: whoRow
                            spacing: 10
                            MarketAvatar {
                                width: 32
                                height: 32
                                source: row.modelData.photoUrl
                                isImage: Utils.isImageUrlExtensionCheck(source)
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                FFText {
                                    objectName: "listenName"
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    text: row.modelData.name
                                }
                                FFText {
                                    objectName: "listenOption"
                                    visible: row.modelData.optionText.length > 0
                                    style: row.greyStyle
                                    text: row.modelData.optionText
                                }
                            }
                        }
                    }
                    Column {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        y: 10
                        FFIcon { anchors.right: parent.right; name: "ri-headphone-line"; size: 16; color: "white" }
                        FFText { anchors.right: parent.right; style: row.greyStyle; text: row.modelData.lengthText }
                    }
                    Column {
                        x: 14
                        y: 52
                        Row {
                            FFText {
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), "NotoSans", { "fontSize": 14, "color": amount.color })
                                text: "Ᵽ "
                            }
                            FFText {
                                id: amount
                                objectName: "listenAmount"
                                color: row.modelData.amountKind === "promoted" ? FFTheme.amountRed
                                     : row.modelData.amountKind === "paid" ? FFTheme.amountGreen : FFTheme.secondaryText
                                text: row.modelData.amountText
                            }
                        }
                        FFText {
                            objectName: "listenDollars"
                            visible: row.modelData.dollarText.length > 0
                            style: row.greyStyle
                            text: row.modelData.dollarText
                        }
                    }
                    Column {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        y: 50
                        spacing: 4
                        SongListenLinks {
                            objectName: "listenLinks"
                            screen: (row.list?.screen !== undefined && row.list?.screen !== null) ? row.list?.screen : null
                            anchors.right: parent.right
                            width: Math.min(row.width / 2, contentWidth)
                            height: 20
                            orientation: ListView.Horizontal
                            layoutDirection: Qt.LeftToRight
                            spacing: 6
                            clip: true
                            model: row.modelData.links
                            delegate: FFTapArea {
                                id: link
                                required property listenTransferLink modelData
                                objectName: "listenLink"
                                width: linkText.implicitWidth + 12
                                height: 20
                                ringRadius: 10
                                enabled: link.modelData.openable
                                onActivated: (link.ListView.view as SongListenLinks)?.screen?.openTransaction(link.modelData.address)
                                Rectangle { anchors.fill: parent; radius: 10; color: "white" }
                                FFText {
                                    id: linkText
                                    anchors.centerIn: parent
                                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 11, "color": "black" })
                                    text: link.modelData.label
                                }
                            }
                        }
                        FFText {
                            anchors.right: parent.right
                            visible: row.modelData.dateText.length > 0
                            style: row.greyStyle
                            text: row.modelData.dateText
                        }
                    }
                }
            }
            EmptyListingsWidget {
                objectName: "listensEmpty"
                visible: screenModel.showEmpty
                width: body.width
                height: WindowMetrics.windowSize.height / 2
                message: "No transactions for song"
                pullToRefresh: true
                scrollable: true
            }
            // Under the rows already shown, so a further page loads below them.
            Item {
                objectName: "listensLoading"
                visible: screenModel.loading
                width: body.width
                height: visible ? WindowMetrics.windowSize.height : 0
                clip: true
                Column {
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: screenModel.loading ? 8 : 0
                        delegate: TransactionItemPlaceholderWidget {
                            objectName: "listenPlaceholder"
                            width: parent ? parent.width : 0
                        }
                    }
                }
            }
        }
    }
    }
}
