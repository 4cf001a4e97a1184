import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Several photos into the gallery at once, one row each.
Item {
    id: root
    property var onUploaded: null
    onModelChanged: if (model) model.onUploaded = onUploaded

    property GalleryPhotosUploadDropupModel model: null

    Component { id: ownModel; GalleryPhotosUploadDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "GalleryPhotosUploadDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "uploadSheetTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Upload Photos To Gallery"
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
            objectName: "selectPhotosButton"
            visible: root.model && root.model.isDisclaimerAccepted
            text: "Select photos"
            action: () => new Promise(done => root.model.selectPhotos().then(done))
        }

    }
}
