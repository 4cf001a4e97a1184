import QtQuick
import Qt5Compat.GraphicalEffects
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

    Image {
        id: photo
        anchors.fill: parent
        visible: false
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(Math.max(1, Math.ceil(root.width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio)))
        source: root.isImage ? root.source : ""
    }
    Image {
        id: shipped
        anchors.fill: parent
        visible: false
        sourceSize: Qt.size(Math.max(1, Math.ceil(root.width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio)))
        source: root.fallback
    }
    Rectangle { id: mask; anchors.fill: parent; radius: root.radius; visible: false }
    OpacityMask {
        anchors.fill: parent
        source: root.usesPhoto && photo.status === Image.Ready ? photo : shipped
        maskSource: mask
        visible: !root.usesPhoto || photo.status === Image.Ready
    }
    VisualItemPlaceholderWidget {
        anchors.fill: parent
        borderRadius: root.radius
        visible: root.usesPhoto && photo.status === Image.Loading
    }
}
