pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Profile

// One profile's activity feed, page by page, as tiles (always at first) or
// cards; the owner's "Post a status update" entry at the bottom.
CustomPageScaffold {
    id: page
    objectName: "activityScreen"

    readonly property string routeName: "ActivityScreen"
    property var profileJSON: null
    readonly property ActivityScreenModel model: screenModel
    readonly property Flickable listingsView: screenModel.isListViewSelected ? list : grid
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: true
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    ActivityScreenModel {
        id: screenModel
        view: page
        profileJSON: page.profileJSON ?? null
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleActionButtonAppBarWidget {
        id: appBarItem
        title: "Activity"
        subtitle: screenModel.profileTitle
        actionWidget: Component {
            GridListToggleButtonItemWidget {
                objectName: "activityGridListToggle"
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
        anchors.topMargin: 20
        anchors.bottomMargin: statusEntry.visible ? statusEntry.height + 20 : 0
        visible: !screenModel.showEmptyState
        flickable: page.listingsView
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => screenModel.handlePullToRefresh())

        // One of the two views holds the feed; the other is empty and hidden.
        Item {
            anchors.fill: parent
            anchors.leftMargin: page.sidePadding
            anchors.rightMargin: page.sidePadding
            ListView {
                id: list
                objectName: "activityListView"
                anchors.fill: parent
                visible: screenModel.isListViewSelected
                model: screenModel.isListViewSelected ? screenModel.listings : null
                spacing: 10
                reuseItems: true
                clip: true
                onContentYChanged: page.reachedEnd(list)
                delegate: Item {
                    id: row
                    required property int index
                    width: list.width
                    height: 70
                    ListingTileWidget {
                        anchors.fill: parent
                        listings: screenModel.listings
                        index: row.index
                        pageContext: screenModel.pageContext
                    }
                }
                footer: Column {
                    width: list.width
                    topPadding: screenModel.placeholderCount > 0 ? 15 : 0
                    bottomPadding: topPadding
                    spacing: 10
                    Repeater {
                        model: screenModel.isListViewSelected ? screenModel.placeholderCount : 0
                        delegate: ListingTilePlaceholderWidget { width: list.width }
                    }
                }
            }
            GridView {
                id: grid
                objectName: "activityGridView"
                anchors.fill: parent
                visible: !screenModel.isListViewSelected
                readonly property int columns: Math.max(1, screenModel.gridColumns)
                model: screenModel.isListViewSelected ? null : screenModel.listings
                cellWidth: width / columns
                cellHeight: cellWidth / screenModel.gridChildAspectRatio
                reuseItems: true
                clip: true
                onContentYChanged: page.reachedEnd(grid)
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
                        pageContext: screenModel.pageContext
                    }
                }
                footer: Flow {
                    width: grid.width
                    Repeater {
                        model: screenModel.isListViewSelected ? 0 : screenModel.placeholderCount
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

    EmptyListingsWidget {
        objectName: "activityEmptyState"
        visible: screenModel.showEmptyState
        width: parent.width
        height: WindowMetrics.windowSize.height / 2
        message: "No activity feed available"
        pullToRefresh: true
        scrollable: true
        refreshAction: () => screenModel.handlePullToRefresh()
    }

    // The owner's entry to a status update.
    FFTapArea {
        id: statusEntry
        objectName: "activityPostStatus"
        visible: screenModel.isOwner
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: page.sidePadding
        width: GlobalConstants.isLargeScreen ? WindowMetrics.windowSize.width * 0.3 : parent.width - 2 * page.sidePadding
        height: 55
        onActivated: screenModel.openStatusUpdate(page)
        Rectangle { anchors.fill: parent; radius: height / 2; color: FFTheme.darkerPrimary }
        FFText {
            anchors.left: parent.left
            anchors.right: statusIcon.left
            anchors.margins: 16
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            text: "Post a status update"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "fontWeight": 300, "color": "white" })
        }
        Rectangle {
            id: statusIcon
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            width: 45; height: 45; radius: 22.5
            color: FFTheme.primaryBackground
            FFIcon { anchors.centerIn: parent; name: "ri-edit-line"; size: 20 }
        }
    }
}
