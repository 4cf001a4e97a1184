import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Components

// Renames a playlist: "Edit Playlist Name", the field prefilled with the
// title and "Save". Closes without a result once the platform has renamed it.
Item {
    id: root

    // The playlist's listing record.
    property var playlistJSON: ({})
    property PlaylistNameEditDropupModel model: null

    readonly property alias nameField: field
    readonly property alias saveButton: save

    Component { id: ownModel; PlaylistNameEditDropupModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "PlaylistNameEditDropupModel") ?? ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "playlistNameEditTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Edit Playlist Name"
        }
        Item { width: 1; height: 24 }
        TextField {
            id: field
            objectName: "playlistNameField"
            FFFocusRing {}
            width: parent.width
            height: 50
            placeholderText: "Enter playlist name"
            text: root.playlistJSON && root.playlistJSON.title ? String(root.playlistJSON.title) : ""
            color: "white"
            placeholderTextColor: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
            leftPadding: 16
            background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
        }
        Item { width: 1; height: 24 }
        DropupActionButton {
            id: save
            objectName: "savePlaylistNameButton"
            text: "Save"
            action: () => new Promise(done => root.model.save(root, root.playlistJSON, field.text).then(done))
        }
    }
}
