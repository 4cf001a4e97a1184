import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// The owner's new title for a gallery video: the field and "Update title".
// The keyboard's done key only leaves the field; the button saves, runs
// onUpdated (the gallery reloads its videos) and closes the sheet.
Item {
    id: root

    property var item: ({})
    property var onUpdated: null
    property GalleryMediaTitleEditDropupModel model: null

    readonly property alias titleField: field
    readonly property alias updateButton: update

    Component { id: ownModel; GalleryMediaTitleEditDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "GalleryMediaTitleEditDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "galleryTitleSheetHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: "Update video title"
        }
        Item { width: 1; height: 30 }
        TextFormFieldWrapper {
            width: parent.width
            height: 50
            TextField {
                id: field
                objectName: "galleryTitleSheetField"
                FFFocusRing {}
                text: root.model ? root.model.initialTitle(root.item) : ""
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                background: Rectangle { radius: 25; color: FFTheme.inputFieldBackground }
                onAccepted: focus = false
            }
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: update
            objectName: "galleryTitleSheetUpdate"
            text: "Update title"
            action: () => new Promise(done => root.model.save(root, root.item, field.text, root.onUpdated).then(done))
        }
    }
}
