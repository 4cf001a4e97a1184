import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Asks the owner to confirm the deletion of a playlist and deletes it. After
// a deletion it closes with the result "deleted"; after a failure it shows
// the platform's message and stays open.
Item {
    id: root

    // The id as the listing map gives it.
    property var playlistId
    // Awaited after a deletion, before the sheet closes.
    property var deletedCallback: null
    property PlaylistDeleteDropupModel model: null

    readonly property alias cancelButton: cancel
    readonly property alias deleteButton: remove

    Component { id: ownModel; PlaylistDeleteDropupModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "PlaylistDeleteDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "playlistDeleteTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Delete Playlist?"
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: cancel
            objectName: "cancelButton"
            text: "Cancel"
            action: () => root.model.cancel(root)
        }
        Item { width: 1; height: 12 }
        DropupActionButton {
            id: remove
            objectName: "deletePlaylistButton"
            accent: true
            text: "Delete playlist"
            action: () => new Promise(done => root.model.deletePlaylist(root, root.playlistId, root.deletedCallback).then(done))
        }
    }
}
