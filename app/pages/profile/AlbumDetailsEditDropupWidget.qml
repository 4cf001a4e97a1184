import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// The owner's album: its name, release year and description; "Save Details"
// closes the sheet once the platform took them.
Item {
    id: root

    property var album: ({})
    // Started once the details are saved: the opener reads the music again.
    property var savedCallback: undefined
    property AlbumDetailsEditDropupModel model: null

    readonly property alias titleField: titleInput
    readonly property alias yearField: yearInput
    readonly property alias descriptionField: descriptionInput
    readonly property alias saveButton: save

    Component { id: ownModel; AlbumDetailsEditDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "AlbumDetailsEditDropupModel") || ownModel.createObject(root)

    readonly property var labelStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": FFTheme.text84 })

    DropupSheetFrame {
        FFText {
            objectName: "albumEditTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: "Edit Album Details"
        }
        Item { width: 1; height: 24 }
        FFText { text: "Album Name"; style: root.labelStyle }
        Item { width: 1; height: 8 }
        TextFormFieldWrapper {
            width: parent.width
            height: 50
            TextField {
                id: titleInput
                objectName: "albumEditName"
                FFFocusRing {}
                placeholderText: "Enter album name"
                text: root.model ? root.model.startTitle(root.album) : ""
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                onAccepted: focus = false
            }
        }
        Item { width: 1; height: 20 }
        FFText { text: "Release Year"; style: root.labelStyle }
        Item { width: 1; height: 8 }
        TextFormFieldWrapper {
            width: parent.width
            height: 50
            TextField {
                id: yearInput
                objectName: "albumEditYear"
                FFFocusRing {}
                inputMethodHints: Qt.ImhDigitsOnly
                placeholderText: "Enter album release year"
                text: root.model ? root.model.startYear(root.album) : ""
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                onAccepted: focus = false
            }
        }
        Item { width: 1; height: 20 }
        FFText { text: "Album Description"; style: root.labelStyle }
        Item { width: 1; height: 8 }
        TextFormFieldWrapper {
            width: parent.width
            height: 8 * 22 + 16
            TextArea {
                id: descriptionInput
                objectName: "albumEditDescription"
                FFFocusRing {}
                wrapMode: TextEdit.Wrap
                placeholderText: "Enter album description"
                text: root.model ? root.model.startDescription(root.album) : ""
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
            }
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: save
            objectName: "saveAlbumButton"
            text: "Save Details"
            action: () => new Promise(done => root.model.save(root, root.album, titleInput.text, yearInput.text,
                                                              descriptionInput.text, root.savedCallback).then(done))
        }
    }
}
