pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Profile

// The feed of the activity page: the tiles or cards with pull to refresh and
// more at the end, the empty state, and the owner's status entry.
Item {
    id: root

    required property ActivityScreenModel feedModel
    // The page the status sheet opens over.
    required property Item sheetContext
    readonly property Flickable listingsView: root.feedModel.isListViewSelected ? list : grid
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    function reachedEnd(view) {
        if (ScrollUtils.isReadyForInfiniteScroll(view))
            root.feedModel.loadMoreData()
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
        visible: !root.feedModel.showEmptyState
        flickable: root.listingsView
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => root.feedModel.handlePullToRefresh())

        // One of the two views holds the feed; the other is empty and hidden.
        Item {
            anchors.fill: parent
            anchors.leftMargin: root.sidePadding
            anchors.rightMargin: root.sidePadding
            ListView {
                id: list
                objectName: "activityListView"
                anchors.top: parent.top
                anchors.bottom: placeholders.top
                anchors.left: parent.left
                anchors.right: parent.right
                visible: root.feedModel.isListViewSelected
                model: root.feedModel.isListViewSelected ? root.feedModel.listings : null
                spacing: 10
                reuseItems: true
                clip: true
                onContentYChanged: root.reachedEnd(list)
                delegate: Item {
                    id: row
                    required property int index
                    width: list.width
                    height: 70
                    ListingTileWidget {
                        anchors.fill: parent
                        listings: root.feedModel.listings
                        index: row.index
                        pageContext: root.feedModel.pageContext
                    }
                }
            }
            GridView {
                id: grid
                objectName: "activityGridView"
                anchors.top: parent.top
                anchors.bottom: placeholders.top
                anchors.left: parent.left
                anchors.right: parent.right
                visible: !root.feedModel.isListViewSelected
                readonly property int columns: Math.max(1, root.feedModel.gridColumns)
                model: root.feedModel.isListViewSelected ? null : root.feedModel.listings
                cellWidth: width / columns
                cellHeight: cellWidth / root.feedModel.gridChildAspectRatio
                reuseItems: true
                clip: true
                onContentYChanged: root.reachedEnd(grid)
                delegate: Item {
                    id: cell
                    required property int index
                    width: grid.cellWidth
                    height: grid.cellHeight
                    ListingCardWidget {
                        anchors.fill: parent
                        anchors.margins: 3.5
                        listings: root.feedModel.listings
                        index: cell.index
                        pageContext: root.feedModel.pageContext
                    }
                }
            }
            // While a page loads: rows or cells under the items.
            FeedPlaceholders {
                id: placeholders
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Math.min(implicitHeight, parent.height)
                clip: true
                grid: !root.feedModel.isListViewSelected
                count: root.feedModel.placeholderCount
                cellWidth: grid.cellWidth
                cellHeight: grid.cellHeight
            }
        }
    }

    EmptyListingsWidget {
        objectName: "activityEmptyState"
        visible: root.feedModel.showEmptyState
        width: parent.width
        height: WindowMetrics.windowSize.height / 2
        message: "No activity feed available"
        pullToRefresh: true
        scrollable: true
        refreshAction: () => root.feedModel.handlePullToRefresh()
    }

    // The owner's entry to a status update.
    FFTapArea {
        id: statusEntry
        objectName: "activityPostStatus"
        visible: root.feedModel.isOwner
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: root.sidePadding
        width: GlobalConstants.isLargeScreen ? WindowMetrics.windowSize.width * 0.3 : parent.width - 2 * root.sidePadding
        height: 55
        onActivated: root.feedModel.openStatusUpdate(root.sheetContext)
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
