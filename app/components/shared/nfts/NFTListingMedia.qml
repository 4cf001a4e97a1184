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

    ListingCardGradientBox {
        anchors.fill: parent
        visible: root.model !== null && !root.model.hasMedia
        radius: root.radius
    }

    Loader {
        anchors.fill: parent
        active: root.model !== null && root.model.hasMedia && root.model.isVideo
        sourceComponent: Item {
            ListingInlineVideo {
                anchors.fill: parent
                source: root.model.mediaUrl
                paused: root.model.isNotFullyVisible
            }
            VisibilityDetector {
                anchors.fill: parent
                onVisibleFractionChanged: fraction => root.model.setVisibleFraction(fraction)
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.model !== null && root.model.hasMedia && !root.model.isVideo
        sourceComponent: Item {
            FFRoundedImage {
                id: picture
                anchors.fill: parent
                radius: root.radius
                sourceSize: Qt.size(Math.max(1, Math.ceil(width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(height * Screen.devicePixelRatio)))
                source: root.model.mediaUrl
                onStatusChanged: if (status === Image.Error) Qt.callLater(() => { if (root.model) root.model.mediaFailed() })
            }
        }
    }
}
