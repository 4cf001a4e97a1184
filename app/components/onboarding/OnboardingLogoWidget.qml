import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The product logo fitted inside its box: the shipped image, or the word
// mark drawn in the theme's font when the image is not shipped.
Item {
    id: root

    readonly property bool hasImage: OnboardingUtils.logoSource.length > 0

    implicitWidth: 200
    implicitHeight: 100

    // Decoded off the main thread: the splash screen's first frame does not
    // wait for it, and the logo fades in there anyway. Decoded at the size
    // drawn, not the file's 680 by 400 (a megabyte held while it shows).
    Image {
        objectName: "onboardingLogoImage"
        anchors.fill: parent
        visible: root.hasImage
        source: OnboardingUtils.logoSource
        sourceSize: OnboardingUtils.fittedDecodeSize(OnboardingUtils.logoSource, width, height, Screen.devicePixelRatio)
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    Loader {
        anchors.centerIn: parent
        active: !root.hasImage
        sourceComponent: Row {
            id: mark
            // The logo's box, the loader's parent: the word mark fits it.
            readonly property Item box: mark.parent ? mark.parent.parent : null
            spacing: wordMark.font.pixelSize * 0.12

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: wordMark.font.pixelSize * 0.7
                height: width
                radius: width / 2
                color: FFTheme.primary
            }
            Text {
                id: wordMark
                text: "ondrix"
                color: FFTheme.primaryText
                font.family: FFTheme.fontFamily
                font.weight: Font.Bold
                font.pixelSize: Math.max(1, Math.min(((mark.box?.height !== undefined && mark.box?.height !== null) ? mark.box?.height : 0) * 0.8, ((mark.box?.width !== undefined && mark.box?.width !== null) ? mark.box?.width : 0) / 4.2))
                textFormat: Text.PlainText
            }
        }
    }
}
