import QtQuick
import Ondrix.Components

// The full-window backdrop of the splash screen and the narrow welcome
// screen: the background artwork and a dark diagonal overlay.
Item {
    id: root

    // The artwork: the shipped image, or glows of the brand colours.
    Image {
        anchors.fill: parent
        visible: OnboardingUtils.backgroundSource.length > 0
        source: OnboardingUtils.backgroundSource
        fillMode: Image.PreserveAspectCrop
    }
    OnboardingGlows {
        anchors.fill: parent
        visible: OnboardingUtils.backgroundSource.length === 0
    }
    OnboardingOverlay {
        anchors.fill: parent
    }
}
