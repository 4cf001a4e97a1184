import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Uploads songs as singles or into an album: the disclaimer, then one row per picked file.
Item {
    id: root
    property bool toAlbum: false
    property var albumId: null
    onToAlbumChanged: if (model) model.toAlbum = toAlbum
    onAlbumIdChanged: if (model) model.albumId = albumId
    onModelChanged: if (model) { model.toAlbum = toAlbum; model.albumId = albumId }

    property SongsUploadDropupModel model: null

    Component { id: ownModel; SongsUploadDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "SongsUploadDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "uploadSheetTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: root.toAlbum ? "Upload Tracks to Album" : "Upload Singles"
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
            spacing: 6
            FFText {
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
                text: "Allowed file types"
            }
            FFText {
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })
                text: "FLAC, WAV, AIFF, AIF"
            }
        }
        Item { width: 1; height: 20 }
        UploadRows { rows: root.model ? root.model.uploadProgressList : null }
        Item { width: 1; height: 15 }
        FFSpinner {
            objectName: "uploadSheetSpinner"
            visible: root.model && root.model.isLoading
            width: 24
            height: 24
            color: "white"
        }
        Item { width: 1; height: 15 }
        DropupActionButton {
            objectName: "chooseTracksButton"
            visible: root.model && root.model.isDisclaimerAccepted
            text: "Choose tracks"
            action: () => new Promise(done => root.model.chooseTracks().then(done))
        }

    }
}
