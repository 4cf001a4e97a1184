import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The play queue page: its app bar when asked for, the queue's song rows
// under pull to refresh, the shimmering tiles while an empty queue loads, the
// empty block (which can be pulled as well), Clear, Save and Saved
// Playlists, and the one-time tour of the first row.
CustomPageScaffold {
    id: page
    objectName: "playQueueScreen"

    readonly property string routeName: RouteNames.playQueue
    property var showAppBar: null
    readonly property PlayQueueModel model: queueModel
    readonly property alias tour: tour
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: true
    appBar: page.showAppBar === true ? appBarItem : null
    onTap: unfocusNode.forceActiveFocus()

    PlayQueueModel {
        id: queueModel
        view: page
        onShowTourRequested: tour.start()
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        visible: page.showAppBar === true
        title: "Play Queue"
        icon: Component { FFIcon { name: "ri-play-list-line"; size: 24; color: FFTheme.primaryText } }
    }

    Item {
        id: content
        anchors.fill: parent

        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: page.sidePadding
            anchors.rightMargin: page.sidePadding
            anchors.topMargin: 10
            anchors.bottomMargin: 20
            spacing: 12

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                AsyncActionRunner {
                    id: refreshRunner
                    onFinished: pull.finishRefresh()
                }

                LiquidPullToRefresh {
                    id: pull
                    objectName: "playQueuePullToRefresh"
                    anchors.fill: parent
                    visible: queueModel.count > 0
                    flickable: queueList
                    refreshHeight: 70
                    springDurationMs: 300
                    borderWidth: 2
                    fadeChild: false
                    onRefresh: refreshRunner.run(() => queueModel.handlePullToRefresh())

                    PlayQueueListWidget {
                        id: queueList
                        anchors.fill: parent
                        queueModel: queueModel
                    }
                }

                EmptyListingsWidget {
                    objectName: "playQueueEmpty"
                    anchors.fill: parent
                    visible: !queueModel.loading && queueModel.count === 0
                    message: queueModel.emptyText
                    pullToRefresh: true
                    scrollable: true
                    refreshAction: () => queueModel.handlePullToRefresh()
                }

                // The shimmering tiles while an empty queue loads.
                Flow {
                    objectName: "playQueuePlaceholders"
                    anchors.fill: parent
                    visible: queueModel.loading
                    spacing: 10
                    clip: true
                    Repeater {
                        model: queueModel.loading ? Math.max(1, Utils.calculateDefaultListingsCountForGrid()) : 0
                        delegate: ListingTilePlaceholderWidget {
                            width: Math.min(parent ? parent.width : 0, 360)
                        }
                    }
                }
            }

            PlayQueueActionsRow {
                visible: !queueModel.loading
                queueModel: queueModel
            }
        }
    }

    // The one-time tour of the first row.
    AppTourOverlay {
        id: tour
        objectName: "playQueuePageTour"
        anchors.fill: parent
        blurSource: content
        shadowColor: FFTheme.darkerPrimary
        shadowOpacity: 0.5
        skipLabel: "CLOSE"
        steps: queueModel.tourKeysOn ? queueModel.tourSteps : []
        resolveTarget: anchor => anchor === "firstRow" && queueModel.tourKeysOn ? queueList.itemAtIndex(0) : null
        onFinished: queueModel.tourFinished()
    }
}
