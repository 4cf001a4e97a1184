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
            readonly property NFTListingMedia box: player.parent ? player.parent.parent as NFTListingMedia : null
            readonly property NFTListingCardModel model: player.box ? player.box.model : null
            ListingInlineVideo {
                anchors.fill: parent
                source: player.model ? player.model.mediaUrl : ""
                paused: player.model ? player.model.isNotFullyVisible : true
            }
            VisibilityDetector {
                anchors.fill: parent
                onVisibleFractionChanged: fraction => { if (player.model) player.model.setVisibleFraction(fraction) }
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
            readonly property NFTListingCardModel model: frame.box ? frame.box.model : null
            FFRoundedImage {
                id: picture
                objectName: "nftMediaPicture"
                anchors.fill: parent
                radius: frame.box ? frame.box.radius : 0
                sourceSize: Qt.size(Math.max(1, Math.ceil(width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(height * Screen.devicePixelRatio)))
                source: frame.model ? frame.model.mediaUrl : ""
                onStatusChanged: if (picture.status === Image.Error && frame.box) frame.box.pictureFailed()
            }
        }
    }
}
