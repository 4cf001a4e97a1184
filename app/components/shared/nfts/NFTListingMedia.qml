import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The media box of an owned collectible: the listing gradient without media,
// a looping video that pauses while partly out of view, or the picture,
// falling back to the gradient when it fails.
Item {
    id: root

    property NFTListingCardModel model: null
    property real radius: 14

    // A picture that failed to load: the model is told once its handler has
    // returned (the picture goes with the box it is in).
    function pictureFailed() { FFUtil.afterFrame(root, () => { if (root.model) root.model.mediaFailed() }) }

    ListingCardGradientBox {
        anchors.fill: parent
        visible: root.model !== null && !root.model.hasMedia
        radius: root.radius
    }

    Loader {
        anchors.fill: parent
        active: root.model !== null && root.model.hasMedia && root.model.isVideo
        sourceComponent: Item {
            id: player
            // The loader's parent: the media box this video plays in.
            readonly property NFTListingCardModel model: player.parent ? (((player.parent.parent as NFTListingMedia)?.model !== undefined && (player.parent.parent as NFTListingMedia)?.model !== null) ? (player.parent.parent as NFTListingMedia)?.model : null) : null
            ListingInlineVideo {
                anchors.fill: parent
                source: (player.model?.mediaUrl !== undefined && player.model?.mediaUrl !== null) ? player.model?.mediaUrl : ""
                paused: (player.model?.isNotFullyVisible !== undefined && player.model?.isNotFullyVisible !== null) ? player.model?.isNotFullyVisible : true
            }
            VisibilityDetector {
                anchors.fill: parent
                onVisibleFractionChanged: fraction => player.model?.setVisibleFraction(fraction)
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.model !== null && root.model.hasMedia && !root.model.isVideo
        sourceComponent: Item {
            id: frame
            // The loader's parent: the media box this picture shows.
            readonly property NFTListingMedia box: frame.parent ? frame.parent.parent as NFTListingMedia : null
            FFRoundedImage {
                id: picture
                anchors.fill: parent
                radius: (frame.box?.radius !== undefined && frame.box?.radius !== null) ? frame.box?.radius : 0
                sourceSize: Qt.size(Math.max(1, Math.ceil(width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(height * Screen.devicePixelRatio)))
                source: (frame.box?.model?.mediaUrl !== undefined && frame.box?.model?.mediaUrl !== null) ? frame.box?.model?.mediaUrl : ""
                onStatusChanged: if (picture.status === Image.Error && frame.box) frame.box.pictureFailed()
            }
        }
    }
}
