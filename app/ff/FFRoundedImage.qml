import QtQuick
import Ondrix.Kit

// An image with rounded corners, drawn in one pass straight from the image's
// own texture. A mask effect renders the image and its mask into two
// offscreen textures of the item's size each; a list of cards held dozens.
// Fills as Image.Stretch or Image.PreserveAspectCrop (the default). The
// software renderer has no shaders: there the picture comes cropped to the
// item (as PreserveAspectCrop, whatever the fill) and rounded already
// (FFRoundedImages), at the item's size.
Item {
    id: root

    property url source
    // Unset (as Image has it) until a caller sets it.
    property size sourceSize: Qt.size(-1, -1)
    property int fillMode: Image.PreserveAspectCrop
    property alias asynchronous: image.asynchronous
    property alias cache: image.cache
    property alias mipmap: image.mipmap
    property alias status: image.status
    property alias progress: image.progress
    property real radius: 0

    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
    // A square image needs no rounding anywhere.
    readonly property bool prerounded: software && radius > 0

    Image {
        id: image
        anchors.fill: parent
        visible: status === Image.Ready && root.software
        asynchronous: true
        fillMode: root.prerounded ? Image.Stretch : root.fillMode
        sourceSize.width: root.prerounded ? Math.ceil(width * Screen.devicePixelRatio) : root.sourceSize.width
        sourceSize.height: root.prerounded ? Math.ceil(height * Screen.devicePixelRatio) : root.sourceSize.height
        source: !root.prerounded ? root.source
                : width > 0 && height > 0 ? FFRoundedImages.source(root, root.source, root.radius, width) : ""
    }

    ShaderEffect {
        anchors.fill: parent
        visible: image.status === Image.Ready && width > 0 && height > 0 && !root.software
        property variant source: image
        property size itemSize: Qt.size(width, height)
        property real radius: Math.max(0, Math.min(root.radius, width / 2, height / 2))
        // The painted size exceeds the item's when the image is cropped; the
        // shown part is centred, as Image aligns it.
        readonly property real paintedW: Math.max(width, image.paintedWidth)
        readonly property real paintedH: Math.max(height, image.paintedHeight)
        property vector4d crop: paintedW > 0 && paintedH > 0
            ? Qt.vector4d((paintedW - width) / 2 / paintedW, (paintedH - height) / 2 / paintedH,
                          width / paintedW, height / paintedH)
            : Qt.vector4d(0, 0, 1, 1)
        fragmentShader: "qrc:/ondrix/kit/shaders/rounded_image.frag.qsb"
    }
}
