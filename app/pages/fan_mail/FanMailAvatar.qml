import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A round avatar: the profile's picture when it names an image, with a
// placeholder while it loads; the shipped picture otherwise or on failure.
// One image either way: every message row holds one of these.
Item {
    id: root

    // The address from FanMailFormat.avatar; empty for the shipped picture.
    property string source
    readonly property string fallback: "qrc:/ondrix/images/default_music_listing.svg"
    property bool failed: false
    readonly property bool usesPhoto: source.length > 0 && !failed

    implicitWidth: 40
    implicitHeight: 40
    onSourceChanged: failed = false

    FFRoundedImage {
        id: photo
        anchors.fill: parent
        radius: root.width / 2
        sourceSize.width: Math.max(1, Math.ceil(root.width * 2))
        sourceSize.height: Math.max(1, Math.ceil(root.height * 2))
        source: root.usesPhoto ? root.source : root.fallback
        onStatusChanged: if (status === Image.Error && root.usesPhoto) root.failed = true
    }
    VisualItemPlaceholderWidget {
        anchors.fill: parent
        borderRadius: root.width / 2
        visible: root.usesPhoto && photo.status === Image.Loading
    }
}
