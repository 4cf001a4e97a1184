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
            id: frame
            // The loader's parent: the box this image shows.
            readonly property ListingVisualBox box: frame.parent ? frame.parent.parent as ListingVisualBox : null
            readonly property ListingRendererModel model: (frame.box?.model !== undefined && frame.box?.model !== null) ? frame.box?.model : null
            readonly property real radius: (frame.box?.radius !== undefined && frame.box?.radius !== null) ? frame.box?.radius : 0
            FFRoundedImage {
                id: image
                objectName: "listingImage"
                anchors.fill: parent
                radius: frame.radius
                cache: true
                sourceSize: Qt.size(Math.max(1, Math.ceil(((frame.box?.width !== undefined && frame.box?.width !== null) ? frame.box?.width : 0) * Screen.devicePixelRatio)), Math.max(1, Math.ceil(((frame.box?.height !== undefined && frame.box?.height !== null) ? frame.box?.height : 0) * Screen.devicePixelRatio)))
                source: frame.model ? frame.model.visualUrl : ""
                onStatusChanged: if (status === Image.Error && frame.model) frame.model.visualLoadFailed()
            }
            VisualItemPlaceholderWidget {
                anchors.fill: parent
                borderRadius: frame.radius
                visible: image.status === Image.Loading
            }
        }
    }

    Loader {
        id: videoLoader
        anchors.fill: parent
        active: root.showsVideo
        sourceComponent: Item {
            id: player
            // The loader's parent: the box this video plays in; loaded only with a model.
            readonly property ListingRendererModel model: player.parent ? (((player.parent.parent as ListingVisualBox)?.model !== undefined && (player.parent.parent as ListingVisualBox)?.model !== null) ? (player.parent.parent as ListingVisualBox)?.model : null) : null
            ListingInlineVideo {
                anchors.fill: parent
                source: (player.model?.visualUrl !== undefined && player.model?.visualUrl !== null) ? player.model?.visualUrl : ""
                autoplay: (player.model?.videoAutoplay !== undefined && player.model?.videoAutoplay !== null) ? player.model?.videoAutoplay : false
                looping: (player.model?.videoAutoplay !== undefined && player.model?.videoAutoplay !== null) ? player.model?.videoAutoplay : false
                paused: (player.model?.videoPaused !== undefined && player.model?.videoPaused !== null) ? player.model?.videoPaused : true
            }
            VisibilityDetector {
                anchors.fill: parent
                onVisibleFractionChanged: fraction => player.model?.setVisibleFraction(fraction)
            }
        }
    }
}
