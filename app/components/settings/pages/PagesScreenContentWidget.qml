pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The pages dashboard without its page frame: the Active and Pending Invites
// tabs with their counts, one row per page, the empty text, the loading
// rows, and the round create button over the list.
Item {
    id: root
    objectName: "pagesDashboard"

    readonly property PagesDashboardModel model: dashboard

    PagesDashboardModel { id: dashboard; view: root }

    Column {
        id: column
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        spacing: 12

        Row {
            objectName: "pagesTabs"
            spacing: 10
            Repeater {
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

        ListView {
            id: list
            objectName: "pagesList"
            width: parent.width
            height: parent.height - y
            clip: true
            spacing: 10
            visible: dashboard.rows.length > 0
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
        FFText {
            objectName: "pagesEmpty"
            visible: !dashboard.isLoading && dashboard.rows.length === 0
            width: parent.width
            topPadding: 40
            horizontalAlignment: Text.AlignHCenter
            color: FFTheme.tertiary
            text: dashboard.emptyText
        }
    }
    FFSpinner {
        objectName: "pagesLoading"
        visible: dashboard.isLoading
        anchors.centerIn: parent
        width: 30
        height: 30
    }

    Rectangle {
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
