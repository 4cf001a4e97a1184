import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// A token's icon in a circle of `size`: the exchange's picture as it gave it,
// a shimmering box while it loads, the default picture when there is none
// or it cannot be loaded.
Item {
    id: root

    property string url
    property real size: 24

    readonly property string defaultPicture: "qrc:/ondrix/images/default_music_listing.svg"
    readonly property bool hasPicture: root.url !== "" && Utils.isImageUrlExtensionCheck(root.url)

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: root.size / 2
        color: FFTheme.background19
        clip: true
        Image {
            id: picture
            objectName: "swapTokenPicture"
            property bool failed: false
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: root.size * 2
            sourceSize.height: root.size * 2
            source: !root.hasPicture || failed ? root.defaultPicture : root.url
            onStatusChanged: if (status === Image.Error) failed = true
        }
    }
    VisualItemPlaceholderWidget {
        objectName: "swapTokenPicturePlaceholder"
        anchors.fill: parent
        borderRadius: root.size
        visible: picture.status === Image.Loading
    }
}
