import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The security settings as a page of their own (narrow windows, and the
// desktop menu's "Security").
CustomPageScaffold {
    id: page
    objectName: "securitySettingsScreen"

    pageKey: content.model.routeName
    pageName: content.model.routeName
    appBar: appBarItem
    dismissBottomPlayer: true
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; title: "Security settings" }

    SecuritySettingsScreenContentWidget {
        id: content
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
    }
}
