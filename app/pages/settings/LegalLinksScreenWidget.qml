import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The legal links as a page of their own (narrow windows).
CustomPageScaffold {
    id: page
    objectName: "legalLinksScreen"

    pageKey: RouteNames.legalLinks
    pageName: RouteNames.legalLinks
    appBar: appBarItem
    dismissBottomPlayer: true
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; title: "Legal" }

    LegalLinksScreenContentWidget {
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
    }
}
