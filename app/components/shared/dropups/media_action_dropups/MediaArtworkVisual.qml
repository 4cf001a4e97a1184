import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The artwork of a sheet's header or of a reviewer: the default artwork when
// there is no address or it does not name an image file, otherwise the image
// (vector or bitmap) drawn to cover the box, with the loading placeholder
// until it is in and the default artwork when it cannot be loaded.
Item {
    id: root

    // The image's full address, or "".
    property string url
    property real radius: 20
    // The address is known to be an image (a server said so), whatever its extension.
    property bool knownImage: false

    readonly property string defaultSource: "qrc:/ondrix/images/default_music_listing.svg"
    readonly property bool showsImage: url.length > 0 && (knownImage || Utils.isImageUrlExtensionCheck(url))
    // The image could not be loaded; kept until the address changes.
    property bool failed: false
    readonly property bool showsDefault: !showsImage || failed
    readonly property bool loading: showsImage && picture.status === Image.Loading
    readonly property alias image: picture

    onUrlChanged: failed = false

    implicitWidth: 120
    implicitHeight: 120

    VisualItemPlaceholderWidget {
        objectName: "visualPlaceholder"
        anchors.fill: parent
        borderRadius: root.radius
        visible: root.loading
    }

    FFRoundedImage {
        id: picture
        objectName: "visualImage"
        anchors.fill: parent
        radius: root.radius
        sourceSize: Qt.size(Math.max(1, Math.ceil(root.width * Screen.devicePixelRatio)), Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio)))
        cache: true
        source: root.showsDefault ? root.defaultSource : root.url
        onStatusChanged: {
            if (status === Image.Error && !root.showsDefault)
                root.failed = true
        }
    }
}
