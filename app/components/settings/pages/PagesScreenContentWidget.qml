pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The pages dashboard without its page frame: the Active and Pending Invites
// tabs with their counts, one row per page (pull to refresh), the empty text
// (pull to refresh too), the shimmering placeholder rows while a load with
// its loader runs, the round create button over the list, and the one-time
// tour of the create button, the first row's buttons and the invitations tab.
Item {
    id: root
    objectName: "pagesDashboard"

    readonly property PagesDashboardModel model: dashboard
    readonly property alias pagesList: list
    readonly property alias tour: tour

    PagesDashboardModel { id: dashboard; view: root }

    Connections {
        target: dashboard
        function onShowTourRequested() { tour.start() }
    }

    Item {
        id: content
        anchors.fill: parent

        Row {
            id: tabs
            objectName: "pagesTabs"
            x: GlobalConstants.pageLeftRightPadding
            spacing: 10
            Repeater {
                id: tabRepeater
                model: dashboard.tabs
                delegate: TabItemWidget {
                    required property pagesDashboardTab modelData
                    objectName: "pagesTab"
                    title: modelData.label
                    isSelected: modelData.selected
                    onTap: dashboard.selectTab(modelData.title)
                }
            }
        }

        // What is left below the tabs: the list, the empty state and the
        // placeholder; list and placeholder share it while both show.
        Item {
            id: body
            anchors.top: tabs.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            x: GlobalConstants.pageLeftRightPadding
            width: parent.width - 2 * GlobalConstants.pageLeftRightPadding
            readonly property bool listShown: dashboard.rows.length > 0

            AsyncActionRunner {
                id: pullRunner
                onFinished: pull.finishRefresh()
            }

            LiquidPullToRefresh {
                id: pull
                objectName: "pagesPull"
                width: parent.width
                height: dashboard.isLoading ? parent.height / 2 : parent.height
                visible: body.listShown
                flickable: list
                refreshHeight: 70
                onRefresh: pullRunner.run(() => dashboard.pullToRefresh())

                ListView {
                    id: list
                    objectName: "pagesList"
                    anchors.fill: parent
                    clip: true
                    spacing: 10
                    model: dashboard.rows
                    delegate: PageItemWidget {
                        required property pagesDashboardRow modelData
                        width: ListView.view ? ListView.view.width : 0
                        row: modelData
                        onOpenMembers: dashboard.openMembers(modelData.index)
                        onOpenActions: dashboard.openActions(modelData.index)
                        onJoin: dashboard.join(modelData.index)
                    }
                }
            }

            EmptyListingsWidget {
                objectName: "pagesEmpty"
                visible: !dashboard.isLoading && !body.listShown
                anchors.fill: parent
                message: dashboard.emptyText
                scrollable: true
                pullToRefresh: true
                refreshAction: () => dashboard.pullToRefresh()
            }

            Item {
                objectName: "pagesLoading"
                visible: dashboard.isLoading
                y: body.listShown ? parent.height / 2 : 0
                width: parent.width
                height: parent.height - y
                clip: true
                Column {
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: dashboard.isLoading ? dashboard.placeholderRowCount : 0
                        delegate: PageItemPlaceholderWidget { width: parent ? parent.width : 0 }
                    }
                }
            }
        }

        Rectangle {
            id: createButton
            objectName: "createPageButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            width: 56
            height: 56
            radius: 28
            color: FFTheme.primary
            FFIcon { anchors.centerIn: parent; name: "material-add"; size: 28; color: FFTheme.primaryButtonText }
            FFTapArea {
                objectName: "createPageTap"
                anchors.fill: parent
                ringRadius: 28
                onActivated: dashboard.createPage()
            }
        }
    }

    AppTourOverlay {
        id: tour
        objectName: "pagesTour"
        anchors.fill: parent
        blurSource: content
        shadowOpacity: 0.3
        steps: dashboard.tourKeysOn ? dashboard.tourSteps : []
        resolveTarget: anchor => root.tourTarget(anchor)
        onFinished: dashboard.tourFinished()
    }

    // The control carrying a tour anchor; the row keys mark the first row only.
    function tourTarget(anchor) {
        if (!dashboard.tourKeysOn)
            return null
        if (anchor === "createPage")
            return createButton
        if (anchor === "pendingInvitesTab")
            return tabRepeater.count > 1 ? tabRepeater.itemAt(1) : null
        const first = list.itemAtIndex(0) as PageItemWidget
        if (!first || !body.listShown)
            return null
        if (anchor === "managePage")
            return first.membersButton
        if (anchor === "pageDropdown")
            return first.actionsButton
        return null
    }
}
