import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A round avatar: the profile's picture when it names an image, with a
// placeholder while it loads; the shipped picture otherwise or on failure.
Item {
    id: root

    // The address from FanMailFormat.avatar; empty for the shipped picture.
    property string source
    readonly property string fallback: "qrc:/ondrix/images/default_music_listing.svg"
    readonly property bool usesPhoto: source.length > 0 && photo.status !== Image.Error

    implicitWidth: 40
    implicitHeight: 40

    FFRoundedImage {
        id: photo
        anchors.fill: parent
        radius: root.width / 2
        visible: root.usesPhoto && status === Image.Ready
        sourceSize.width: Math.max(1, Math.ceil(root.width * 2))
        sourceSize.height: Math.max(1, Math.ceil(root.height * 2))
        source: root.source
    }
    FFRoundedImage {
        anchors.fill: parent
        radius: root.width / 2
        visible: !root.usesPhoto
        sourceSize.width: Math.max(1, Math.ceil(root.width * 2))
        sourceSize.height: Math.max(1, Math.ceil(root.height * 2))
        source: root.fallback
    }
    VisualItemPlaceholderWidget {
        anchors.fill: parent
        borderRadius: root.width / 2
        visible: root.usesPhoto && photo.status === Image.Loading
    }
}
