import QtQuick
import Ondrix.Components

// The full-window backdrop of the splash screen and the narrow welcome
// screen: the background artwork and a dark diagonal overlay.
Item {
    id: root

    readonly property bool hasArtwork: OnboardingUtils.backgroundSource.length > 0

    // The artwork: the shipped image, or glows of the brand colours, which
    // then paint the overlay in their own quad.
    Image {
        anchors.fill: parent
        visible: root.hasArtwork
        source: OnboardingUtils.backgroundSource
        fillMode: Image.PreserveAspectCrop
    }
    OnboardingGlows {
        anchors.fill: parent
        visible: !root.hasArtwork
        overlay: overlayLook.look
    }
    OnboardingOverlay {
        id: overlayLook
        anchors.fill: parent
        visible: root.hasArtwork
    }
}
