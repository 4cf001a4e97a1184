import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// One about entry of the owner's profile: its title, the text and
// "Save details"; closes once the platform saved the text.
Item {
    id: root

    property profileAboutEntry entry
    property var profileJSON: ({})
    property AboutSectionEditDropupModel model: null

    readonly property alias textField: field
    readonly property alias saveButton: save

    Component { id: ownModel; AboutSectionEditDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "AboutSectionEditDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "aboutEditTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: root.entry.editTitle
        }
        Item { width: 1; height: 24 }
        TextArea {
            id: field
            objectName: "aboutEditField"
            FFFocusRing {}
            width: parent.width
            height: 12 * 22
            wrapMode: TextEdit.Wrap
            placeholderText: "Write something..."
            text: root.entry.value
            color: "white"
            placeholderTextColor: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
            background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: save
            objectName: "saveAboutButton"
            text: "Save details"
            action: () => new Promise(done => root.model.save(root, root.entry, root.profileJSON, field.text).then(done))
        }
    }
}
