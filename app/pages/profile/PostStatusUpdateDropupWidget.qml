import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// The owner's status update: the text and "Post Update"; closes with
// "refresh" once posted, so the feed reloads.
Item {
    id: root

    property var profileId: 0
    property PostStatusUpdateDropupModel model: null

    readonly property alias textField: field
    readonly property alias postButton: post

    Component { id: ownModel; PostStatusUpdateDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "PostStatusUpdateDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "statusUpdateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: "Post Status Update"
        }
        Item { width: 1; height: 30 }
        TextFormFieldWrapper {
            width: parent.width
            height: 8 * 22 + 16
            TextArea {
                id: field
                objectName: "statusUpdateField"
                FFFocusRing {}
                wrapMode: TextEdit.Wrap
                placeholderText: "Write an update..."
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
            }
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: post
            objectName: "postStatusButton"
            text: "Post Update"
            action: () => new Promise(done => root.model.post(root, root.profileId, field.text).then(done))
        }
    }
}
