import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.FanMail

// One conversation as its own page (the conversation route): it brings its
// own app bar; a deleted conversation leaves with "refreshChats".
CustomPageScaffold {
    id: page
    objectName: "fanmailChatScreen"

    readonly property string routeName: FanMailFormat.chatRoute
    // The route's parameters: both sides as the platform sent them.
    property var counterpartyProfileJSON: null
    property var ownProfileJSON: null
    readonly property alias conversation: conversation

    pageKey: routeName
    pageName: routeName
    dismissBottomPlayer: true
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    FanmailChatPageContentWidget {
        id: conversation
        anchors.fill: parent
        standalone: true
        counterpartyProfile: FanMailFormat.profile(page.counterpartyProfileJSON)
        ownProfile: FanMailFormat.profile(page.ownProfileJSON)
    }
}
