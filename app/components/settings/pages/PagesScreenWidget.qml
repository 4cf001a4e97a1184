import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The pages dashboard as a page: "Pages", "Accounts created by you", and the dashboard.
CustomPageScaffold {
    id: page
    objectName: "pagesScreen"

    readonly property string routeName: content.model.routeName

    pageKey: routeName
    pageName: routeName
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget { id: appBarItem; objectName: "pagesAppBar"; title: "Pages"; subTitle: "Accounts created by you" }

    PagesScreenContentWidget {
        id: content
        anchors.fill: parent
    }
}
