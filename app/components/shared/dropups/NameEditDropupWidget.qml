import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components

// A song's or a playlist's new name and "Save"; closes once saved.
Item {
    id: root

    property string kind: "song"
    property var listing: ({})
    property NameEditDropupModel model: null

    readonly property alias nameField: field
    readonly property alias saveButton: save

    Component { id: ownModel; NameEditDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "NameEditDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "nameEditTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: root.model ? root.model.heading(root.kind) : ""
        }
        Item { width: 1; height: 30 }
        TextFormFieldWrapper {
            width: parent.width
            height: 50
            TextField {
                id: field
                objectName: "nameEditField"
                FFFocusRing {}
                placeholderText: root.model ? root.model.hint(root.kind) : ""
                text: root.model ? root.model.startName(root.kind, root.listing) : ""
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                // Done only lets go of the field; "Save" saves.
                onAccepted: field.focus = false
            }
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: save
            objectName: "saveNameButton"
            text: "Save"
            action: () => new Promise(done => root.model.save(root, root.kind, root.listing, field.text).then(done))
        }
    }
}
