import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One large visual of a collectible (or the drop's cover image): a
// placeholder while its kind is decided, then the image, an inline video that
// plays while fully on screen, or the default picture. A tap sends `tapped`
// and opens the visual full screen.
Item {
    id: root

    property collectibleVisual visual
    property real offeredWidth: WindowMetrics.windowSize.width
    property real offeredHeight: 280
    property string defaultImage: ""

    readonly property DropVisualItemModel model: itemModel
    signal tapped()
    readonly property real boxWidth: GlobalConstants.isLargeScreen ? 350 : 0.92 * offeredWidth

    width: boxWidth
    height: offeredHeight

    // Loads the inline video, which reads what it plays from here.
    component VideoLoader: Loader {
        property url mediaUrl
        property bool paused: true
    }

    DropVisualItemModel {
        id: itemModel
        view: root
        visual: root.visual
        defaultImage: root.defaultImage
    }

    VisibilityDetector {
        id: visibility
        anchors.fill: parent
    }

    Item {
        id: box
        anchors.fill: parent
        clip: true

        VisualItemPlaceholderWidget {
            anchors.fill: parent
            borderRadius: 32
            visible: itemModel.isLoading || (image.visible && image.status === Image.Loading)
        }
        Image {
            id: image
            objectName: "dropVisualImage"
            anchors.fill: parent
            visible: !itemModel.isLoading && itemModel.isImage
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: Math.max(1, Math.ceil(root.width * Screen.devicePixelRatio))
            sourceSize.height: Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio))
            source: visible ? itemModel.mediaUrl : ""
        }
        VideoLoader {
            anchors.fill: parent
            active: !itemModel.isLoading && itemModel.isVideo
            mediaUrl: itemModel.mediaUrl
            paused: visibility.visibleFraction < 1
            sourceComponent: ListingInlineVideo {
                id: video
                readonly property VideoLoader host: video.parent as VideoLoader
                source: video.host ? video.host.mediaUrl : ""
                autoplay: true
                looping: true
                paused: video.host ? video.host.paused : true
            }
        }
        Image {
            anchors.fill: parent
            visible: !itemModel.isLoading && !itemModel.isImage && !itemModel.isVideo
            fillMode: Image.PreserveAspectCrop
            source: "qrc:/ondrix/images/default_music_listing.svg"
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !itemModel.isLoading
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.tapped()
            if (itemModel.isVideo) {
                NavIntents.openVisualVideo(itemModel.mediaUrl)
            } else {
                const viewer = viewerComponent.createObject(T.Overlay.overlay, {
                    url: itemModel.isImage ? itemModel.mediaUrl : "qrc:/ondrix/images/default_music_listing.svg" })
                viewer.closed.connect(() => viewer.destroy())
                viewer.open()
            }
        }
    }

    Component { id: viewerComponent; MediaImageViewerPopup {} }
}
