import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The form as a page of its own (narrow windows, and where the program sends the user).
CustomPageScaffold {
    id: page
    objectName: "deactivateAccountScreen"

    pageKey: RouteNames.deactivateAccount
    pageName: RouteNames.deactivateAccount
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; title: "Deactivate/Delete Account" }

    DeactivateAccountScreenContentWidget {
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
    }
}
