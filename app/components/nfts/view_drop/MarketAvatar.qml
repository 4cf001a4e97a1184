import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A small round picture of a person: the photo when its address names an
// image (loading placeholder meanwhile), the shipped picture otherwise or
// when the photo fails.
Item {
    id: root

    property string source
    property bool isImage: false
    property real radius: width / 2

    readonly property string fallback: "qrc:/ondrix/images/default_music_listing.svg"
    readonly property bool usesPhoto: isImage && source.length > 0 && photo.status !== Image.Error

    implicitWidth: 40
    implicitHeight: 40

    // Only one of the two is drawn; the photo is loaded while the shipped
    // picture shows.
    FFRoundedImage {
        id: photo
        anchors.fill: parent
        radius: root.radius
        visible: root.usesPhoto && status === Image.Ready
        sourceSize: Qt.size(Math.max(1, Math.ceil(root.width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio)))
        source: root.isImage ? root.source : ""
    }
    FFRoundedImage {
        id: shipped
        anchors.fill: parent
        radius: root.radius
        visible: !root.usesPhoto
        fillMode: Image.Stretch
        sourceSize: Qt.size(Math.max(1, Math.ceil(root.width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio)))
        source: root.fallback
    }
    VisualItemPlaceholderWidget {
        anchors.fill: parent
        borderRadius: root.radius
        visible: root.usesPhoto && photo.status === Image.Loading
    }
}
