import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The notification settings as a page of their own (narrow windows).
CustomPageScaffold {
    id: page
    objectName: "notificationSettingsScreen"

    pageKey: RouteNames.notificationSettings
    pageName: RouteNames.notificationSettings
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; title: "Notification Settings" }

    NotificationSettingsScreenContentWidget {
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        anchors.bottomMargin: 20
    }
}
