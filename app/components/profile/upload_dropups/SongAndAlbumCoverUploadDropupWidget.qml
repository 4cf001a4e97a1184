import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// A song's or album's cover: an image sent with progress, and a video through storage.
Item {
    id: root
    property bool isAlbum: false
    property var entityId: null
    property var uploadedCallback: null
    onModelChanged: if (model) { model.isAlbum = isAlbum; model.entityId = entityId; model.uploadedCallback = uploadedCallback }

    property SongAndAlbumCoverUploadDropupModel model: null

    Component { id: ownModel; SongAndAlbumCoverUploadDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "SongAndAlbumCoverUploadDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "uploadSheetTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: root.isAlbum ? "Upload Album Cover" : "Upload Song Cover"
        }
        Item { width: 1; height: 20 }
        Rectangle {
            width: parent.width
            height: imageCard.implicitHeight + 30
            radius: 16
            color: FFTheme.background1B
            Column {
                id: imageCard
                x: 15; y: 15
                width: parent.width - 30
                spacing: 12
                Row {
                    spacing: 8
                    FFIcon { anchors.verticalCenter: parent.verticalCenter; name: "ri-image-line"; size: 18; color: "white" }
                    FFText {
                        anchors.verticalCenter: parent.verticalCenter
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
                        text: "Upload " + (root.isAlbum ? "an album" : "a song") + " cover image"
                    }
                }
                UploadRows { rows: root.model ? root.model.imageRows : null }
                FFSpinner { visible: root.model && root.model.imageBusy; width: 24; height: 24; color: "white" }
                // An outlined box; the pick gives its own light tap.
                FFTapArea {
                    objectName: "selectCoverImageButton"
                    visible: root.model && !root.model.imageBusy
                    width: parent.width
                    height: 48
                    ringRadius: 24
                    onActivated: root.model.selectImage()
                    Rectangle {
                        anchors.fill: parent
                        radius: 24
                        color: "transparent"
                        border.width: 1
                        border.color: FFTheme.tertiary
                    }
                    FFText {
                        anchors.centerIn: parent
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
                        text: "Select " + (root.isAlbum ? "album" : "song") + " cover image"
                    }
                }
            }
        }
        Item { width: 1; height: 20 }
        Rectangle {
            width: parent.width
            height: videoCard.implicitHeight + 30
            radius: 16
            color: FFTheme.background1B
            Column {
                id: videoCard
                x: 15; y: 15
                width: parent.width - 30
                spacing: 12
                Row {
                    spacing: 8
                    FFIcon { anchors.verticalCenter: parent.verticalCenter; name: "ri-movie-2-line"; size: 18; color: "white" }
                    FFText {
                        anchors.verticalCenter: parent.verticalCenter
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
                        text: "Upload " + (root.isAlbum ? "an album" : "a song") + " cover video"
                    }
                }
                FFText {
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 11, "color": FFTheme.tertiary })
                    text: "Video will be displayed on the full screen player"
                }
                UploadRows { rows: root.model ? root.model.uploadProgressList : null }
                FFSpinner { visible: root.model && root.model.videoBusy; width: 24; height: 24; color: "white" }
                // An outlined box; the pick gives its own light tap.
                FFTapArea {
                    objectName: "selectCoverVideoButton"
                    visible: root.model && !root.model.videoBusy
                    width: parent.width
                    height: 48
                    ringRadius: 24
                    onActivated: root.model.selectVideo()
                    Rectangle {
                        anchors.fill: parent
                        radius: 24
                        color: "transparent"
                        border.width: 1
                        border.color: FFTheme.tertiary
                    }
                    FFText {
                        anchors.centerIn: parent
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
                        text: "Select " + (root.isAlbum ? "album" : "song") + " cover video"
                    }
                }
            }
        }

    }
}
