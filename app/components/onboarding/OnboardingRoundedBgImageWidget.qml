import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The right pane of the large onboarding layout: the artwork, the product
// icon in the middle and the dark overlay, cut to corners of radius 28.
Item {
    id: root

    readonly property OnboardingRoundedBgImageModel model: bgModel

    OnboardingRoundedBgImageModel { id: bgModel }

    clip: true

    // The shipped image is drawn at the window's size and cut to the pane.
    Image {
        visible: OnboardingUtils.backgroundSource.length > 0
        source: OnboardingUtils.backgroundSource
        width: Math.max(root.width, OnboardingUtils.layoutWidth)
        height: Math.max(root.height, OnboardingUtils.layoutHeight)
        fillMode: Image.PreserveAspectCrop
    }
    OnboardingGlows {
        visible: OnboardingUtils.backgroundSource.length === 0
        anchors.fill: parent
        radius: 28
    }

    Item {
        anchors.centerIn: parent
        width: 80
        height: 80

        // Decoded at the size drawn, not the file's 256 by 256.
        Image {
            objectName: "onboardingLauncherIcon"
            anchors.fill: parent
            visible: OnboardingUtils.launcherIconSource.length > 0
            source: OnboardingUtils.launcherIconSource
            sourceSize: OnboardingUtils.fittedDecodeSize(OnboardingUtils.launcherIconSource, width, height, Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectFit
        }
        Rectangle {
            visible: OnboardingUtils.launcherIconSource.length === 0
            anchors.fill: parent
            radius: 20
            color: FFTheme.primary
            Rectangle {
                anchors.centerIn: parent
                width: parent.width * 0.46
                height: width
                radius: width / 2
                color: "transparent"
                border.color: "white"
                border.width: width * 0.16
            }
        }
    }

    OnboardingOverlay {
        anchors.fill: parent
        radius: 28
    }
}
