import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// A hosted video added to the gallery by its link.
Item {
    id: root
    property var onAdded: null
    onModelChanged: if (model) model.onAdded = onAdded

    property GalleryYouTubeVideosUploadDropupModel model: null

    Component { id: ownModel; GalleryYouTubeVideosUploadDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "GalleryYouTubeVideosUploadDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        // The title sits 45 below the handle (the frame gives the first 10).
        Item { width: 1; height: 35 }
        FFText {
            objectName: "uploadSheetTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Add YouTube Video To Gallery"
        }
        Item { width: 1; height: 20 }
        UploadDisclaimerGate {
            objectName: "uploadDisclaimerGate"
            visible: root.model && !root.model.isDisclaimerAccepted
            sheetModel: root.model
        }
        Column {
            width: parent.width
            visible: root.model && root.model.isDisclaimerAccepted
            spacing: 10
            FFText {
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "fontWeight": 300, "color": FFTheme.tertiary })
                text: "YouTube Video URL"
            }
            TextField {
                id: linkField
                objectName: "videoLinkField"
                FFFocusRing {}
                width: parent.width
                height: 50
                placeholderText: "Enter YouTube Video Url"
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                leftPadding: 16
                background: Rectangle { radius: 45; color: FFTheme.inputFieldBackground }
                // Done only takes the focus off the field.
                onAccepted: focus = false
            }
            Item { width: 1; height: 20 }
            DropupActionButton {
                id: addVideo
                objectName: "addVideoButton"
                text: "Add video"
                action: () => new Promise(done => root.model.addVideo(root, linkField.text).then(done))
            }
        }

    }
}
