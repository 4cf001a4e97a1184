import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.FanMail

// The two-pane layout of wide windows: the conversation list in a quarter of
// the window's width, the open conversation beside it. After the open
// conversation is deleted (from the pane or from its row) the pane is cleared
// and the list reloads.
Item {
    id: root

    // The conversation to show first.
    property fanMailProfile counterpartyProfile
    property fanMailProfile ownProfile

    property fanMailProfile openCounterparty: counterpartyProfile
    property fanMailProfile openOwn: ownProfile
    // No conversation: the pane shows none.
    property fanMailProfile noProfile

    readonly property alias listPane: listPane
    readonly property alias conversationPane: conversationPane

    // The own profile first: the conversation opens once, with both sides.
    onCounterpartyProfileChanged: { openOwn = ownProfile; openCounterparty = counterpartyProfile }

    function openDesktopConversation(counterparty: fanMailProfile, own: fanMailProfile) {
        openOwn = own
        openCounterparty = counterparty
    }

    FanmailChatHistoryPageContentWidget {
        id: listPane
        objectName: "fanmailListPane"
        width: WindowMetrics.windowSize.width * 0.25
        height: parent.height
        onOpenConversation: (counterparty, own) => root.openDesktopConversation(counterparty, own)
    }
    Connections {
        target: listPane.model
        function onSelectedChatDeleted() { root.openCounterparty = root.noProfile }
    }

    Rectangle {
        x: listPane.width
        width: 1
        height: parent.height
        color: FFTheme.secondaryBackground
    }

    FanmailChatPageContentWidget {
        id: conversationPane
        objectName: "fanmailConversationPane"
        x: listPane.width + 1
        width: parent.width - x
        height: parent.height
        counterpartyProfile: root.openCounterparty
        ownProfile: root.openOwn
        onConversationDeleted: {
            root.openCounterparty = root.noProfile
            listPane.model.openConversationDeleted()
        }
    }
}
