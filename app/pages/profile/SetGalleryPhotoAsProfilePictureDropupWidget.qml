import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// Asks before a gallery photo becomes the signed-in user's profile picture:
// "Cancel" sends nothing; "Set as profile picture" asks the platform and
// closes once it agreed.
Item {
    id: root

    property var photoId: null
    property SetGalleryPhotoAsProfilePictureDropupModel model: null

    readonly property alias cancelButton: cancel
    readonly property alias setButton: set

    Component { id: ownModel; SetGalleryPhotoAsProfilePictureDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "SetGalleryPhotoAsProfilePictureDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "setPictureTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Set Photo as Profile Picture?"
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: cancel
            objectName: "setPictureCancel"
            text: "Cancel"
            action: () => root.model.cancel(root)
        }
        Item { width: 1; height: 12 }
        DropupActionButton {
            id: set
            objectName: "setPictureConfirm"
            accent: true
            text: "Set as profile picture"
            action: () => new Promise(done => root.model.setPicture(root, root.photoId).then(done))
        }
    }
}
