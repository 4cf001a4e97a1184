import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// A video file into storage and then into the gallery.
Item {
    id: root
    property var onUploaded: null
    onModelChanged: if (model) model.onUploaded = onUploaded

    property GalleryVideosUploadDropupModel model: null

    Component { id: ownModel; GalleryVideosUploadDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "GalleryVideosUploadDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "uploadSheetTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Upload Videos To Gallery"
        }
        Item { width: 1; height: 20 }
        UploadDisclaimerGate {
            objectName: "uploadDisclaimerGate"
            visible: root.model && !root.model.isDisclaimerAccepted
            sheetModel: root.model
        }
        UploadRows { rows: root.model ? root.model.uploadProgressList : null }
        Item { width: 1; height: 15 }
        FFSpinner {
            objectName: "uploadSheetSpinner"
            visible: root.model && root.model.isLoading
            width: 24
            height: 24
            color: "white"
        }
        DropupActionButton {
            objectName: "selectVideoButton"
            visible: root.model && root.model.isDisclaimerAccepted
            text: "Select video"
            action: () => new Promise(done => root.model.selectVideo().then(done))
        }

    }
}
