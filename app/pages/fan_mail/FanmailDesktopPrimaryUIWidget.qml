import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.FanMail

// The two-pane layout of wide windows: the conversation list in a quarter of
// the window's width, the open conversation beside it. After the open
// conversation is deleted the pane is cleared and the list reloads.
Item {
    id: root

    // The conversation to show first.
    property var counterpartyProfile: null
    property var ownProfile: null

    property var openCounterparty: counterpartyProfile
    property var openOwn: ownProfile

    readonly property alias listPane: listPane
    readonly property alias conversationPane: conversationPane

    onCounterpartyProfileChanged: { openCounterparty = counterpartyProfile; openOwn = ownProfile }

    function openDesktopConversation(counterparty, own) {
        openCounterparty = counterparty
        openOwn = own
    }

    FanmailChatHistoryPageContentWidget {
        id: listPane
        objectName: "fanmailListPane"
        width: WindowMetrics.windowSize.width * 0.25
        height: parent.height
        onOpenConversation: (counterparty, own) => root.openDesktopConversation(counterparty, own)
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
            root.openCounterparty = null
            listPane.model.refreshChats()
        }
    }
}
