import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The form as a page of its own (narrow windows, and where the program sends the user).
CustomPageScaffold {
    id: page
    objectName: "changePasswordScreen"

    pageKey: RouteNames.changePassword
    pageName: RouteNames.changePassword
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; title: "Change Password" }

    ChangePasswordScreenContentWidget {
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
    }
}
