import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The product logo fitted inside its box: the shipped image, or the word
// mark drawn in the theme's font when the image is not shipped.
Item {
    id: root

    implicitWidth: 200
    implicitHeight: 100

    Image {
        anchors.fill: parent
        visible: OnboardingUtils.logoSource.length > 0
        source: OnboardingUtils.logoSource
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    Row {
        visible: OnboardingUtils.logoSource.length === 0
        anchors.centerIn: parent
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
            font.pixelSize: Math.max(1, Math.min(root.height * 0.8, root.width / 4.2))
            textFormat: Text.PlainText
        }
    }
}
