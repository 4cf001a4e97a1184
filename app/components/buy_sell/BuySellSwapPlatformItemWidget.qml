import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One trading service: its logo, or its name in capitals when it has no
// usable logo; a disabled one is drawn in grey.
FFTapArea {
    id: root

    property string logoUrl
    property string name
    property bool isEnabled: true
    signal tapped()

    readonly property bool hasLogo: Utils.isImageUrlExtensionCheck(logoUrl)

    implicitWidth: 67.5 + 40
    implicitHeight: 11.5 + 50
    ringRadius: 20
    onActivated: root.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: FFTheme.background19
    }
    Item {
        id: content
        anchors.centerIn: parent
        width: 67.5; height: 11.5
        Image {
            id: logo
            objectName: "platformLogo"
            property bool failed: false
            anchors.fill: parent
            visible: root.hasLogo
            // A logo that cannot be loaded gives way to the default picture, covering the area.
            fillMode: failed ? Image.PreserveAspectCrop : Image.PreserveAspectFit
            source: !root.hasLogo ? "" : (failed ? "qrc:/ondrix/images/default_music_listing.svg" : root.logoUrl)
            onStatusChanged: if (status === Image.Error) failed = true
        }
        VisualItemPlaceholderWidget {
            objectName: "platformLogoPlaceholder"
            anchors.fill: parent
            visible: root.hasLogo && logo.status === Image.Loading
            borderRadius: 11
        }
        Text {
            anchors.centerIn: parent
            visible: !root.hasLogo
            text: root.name.toUpperCase()
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily; font.pixelSize: 11; font.weight: Font.Black
        }
    }
    // A disabled service in grey; it still takes taps.
    FFGreyscale {
        objectName: "platformGreyscale"
        anchors.fill: content
        source: content
        active: !root.isEnabled
    }
}
