import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The visual of a listing: the renderer's gradient while there is no visual,
// the image (vector or cached network image, the placeholder while it loads,
// the gradient after a failure), or the inline video, which plays only while
// the whole box is visible.
Item {
    id: root

    property ListingRendererModel model: null
    property real radius: 12

    readonly property bool showsImage: model !== null && model.hasVisual && model.visualIsImage
    readonly property bool showsVideo: model !== null && model.hasVisual && model.visualIsVideo

    ListingCardGradientBox {
        anchors.fill: parent
        visible: !root.showsImage && !root.showsVideo
        gradientColor: root.model ? root.model.gradient : ListingCardGradients.getRandomGradientColor()
        radius: root.radius
    }

    // The image parts exist only while an image is shown.
    Loader {
        id: imageLoader
        anchors.fill: parent
        active: root.showsImage
        sourceComponent: Item {
            FFRoundedImage {
                id: image
                objectName: "listingImage"
                anchors.fill: parent
                radius: root.radius
                cache: true
                sourceSize: Qt.size(Math.max(1, Math.ceil(root.width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio)))
                source: root.model ? root.model.visualUrl : ""
                onStatusChanged: if (status === Image.Error && root.model) root.model.visualLoadFailed()
            }
            VisualItemPlaceholderWidget {
                anchors.fill: parent
                borderRadius: root.radius
                visible: image.status === Image.Loading
            }
        }
    }

    Loader {
        id: videoLoader
        anchors.fill: parent
        active: root.showsVideo
        sourceComponent: Item {
            ListingInlineVideo {
                anchors.fill: parent
                source: root.model.visualUrl
                autoplay: root.model.videoAutoplay
                looping: root.model.videoAutoplay
                paused: root.model.videoPaused
            }
            VisibilityDetector {
                anchors.fill: parent
                onVisibleFractionChanged: fraction => root.model.setVisibleFraction(fraction)
            }
        }
    }
}
