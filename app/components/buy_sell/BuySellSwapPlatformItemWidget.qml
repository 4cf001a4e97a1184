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
        anchors.centerIn: parent
        width: 67.5; height: 11.5
        opacity: root.isEnabled ? 1 : 0.35
        Image {
            id: logo
            anchors.fill: parent
            visible: root.hasLogo
            fillMode: Image.PreserveAspectFit
            source: root.hasLogo ? root.logoUrl : ""
            onStatusChanged: if (status === Image.Error) source = "qrc:/ondrix/images/default_music_listing.svg"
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
            color: root.isEnabled ? FFTheme.primaryText : FFTheme.tertiary
            font.family: FFTheme.fontFamily; font.pixelSize: 11; font.weight: Font.Black
        }
    }
}
