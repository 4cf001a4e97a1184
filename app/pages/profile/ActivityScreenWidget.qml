import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Profile

// One profile's activity feed, page by page, as tiles (always at first) or
// cards, with the list or grid toggle in the app bar; the owner's "Post a
// status update" entry at the bottom.
CustomPageScaffold {
    id: page
    objectName: "activityScreen"

    readonly property string routeName: RouteNames.activity
    property var profileJSON: null
    readonly property ActivityScreenModel model: screenModel
    readonly property Flickable listingsView: feed.listingsView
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
        profileJSON: (page.profileJSON !== undefined && page.profileJSON !== null) ? page.profileJSON : null
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleActionButtonAppBarWidget {
        id: appBarItem
        title: "Activity"
        subtitle: screenModel.profileTitle
        // The toggle is made by the bar; its state and press are wired below.
        actionWidget: Component {
            GridListToggleButtonItemWidget { objectName: "activityGridListToggle" }
        }
    }
    Binding {
        target: appBarItem.actionItem.item
        property: "isListView"
        value: screenModel.isListViewSelected
        when: appBarItem.actionItem.item !== null
    }
    Connections {
        target: appBarItem.actionItem.item
        ignoreUnknownSignals: true
        function onToggle() { screenModel.toggleListingsViewStyle() }
    }

    ActivityFeedView {
        id: feed
        anchors.fill: parent
        feedModel: screenModel
        sheetContext: page
    }
}
