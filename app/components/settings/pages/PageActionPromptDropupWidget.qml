import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The confirmation prompt of the page and member actions: a title, a text,
// "Cancel" and the action's button, which runs the action while the prompt
// stays open and then closes it.
Item {
    id: root

    property string title
    property var message: null
    property string confirmButtonText
    property var confirmCallback: null

    ConfirmationDropupModel { id: prompt; view: root }

    DropupSheetFrame {
        FFText {
            objectName: "promptTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: root.title
        }
        FFText {
            objectName: "promptText"
            width: parent.width
            topPadding: 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: FFTheme.tertiaryLighter
            text: (root.message !== undefined && root.message !== null) ? root.message : ""
        }
        Item { width: 1; height: 24 }
        DropupActionButton {
            objectName: "promptCancelButton"
            text: "Cancel"
            action: () => prompt.notNow(root)
        }
        Item { width: 1; height: 12 }
        DropupActionButton {
            objectName: "promptActionButton"
            accent: true
            text: root.confirmButtonText
            action: () => new Promise(done => prompt.confirm(root, root.confirmCallback).then(done))
        }
    }
}
