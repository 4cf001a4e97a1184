import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.FanMail

// Confirms and deletes the whole conversation with `profile`; closes with
// "navigateBackAndRefreshChats" once the platform confirmed it.
Item {
    id: root

    property fanMailProfile profile
    readonly property alias deleteButton: remove

    DeleteConversationDropupModel { id: sheetModel; view: root; profile: root.profile }

    DropupSheetFrame {
        FFText {
            objectName: "deleteConversationTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18 })
            text: "Delete Conversation"
        }
        Item { width: 1; height: 20 }
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Are you sure you want to delete this conversation?"
        }
        Item { width: 1; height: 20 }
        DropupActionButton {
            id: remove
            objectName: "deleteConversationButton"
            accent: true
            text: "Delete Conversation"
            action: () => sheetModel.deleteConversation(root)
        }
    }
}
