import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The privacy settings as a page of their own (narrow windows).
CustomPageScaffold {
    id: page
    objectName: "privacySettingsScreen"

    pageKey: RouteNames.privacySettings
    pageName: RouteNames.privacySettings
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; title: "Privacy Settings" }

    PrivacySettingsScreenContentWidget {
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        anchors.bottomMargin: 20
    }
}
