import QtQuick
import Qt5Compat.GraphicalEffects

// A blurred copy of an item, or of a part of it. The software renderer has no
// shaders: there the copy is taken a few times smaller than it shows and
// smoothed as it is scaled back up, which reads as a blur.
Item {
    id: root

    property Item sourceItem: null
    // The part copied, in the item's own coordinates; empty: all of it.
    property rect sourceRect
    // Whether the item stops drawing itself while its copy shows.
    property bool hideSource: false
    property real radius: 16

    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
    // Copied pixels per shown pixel under the software renderer.
    readonly property real softwareScale: 3 / Math.max(3, root.radius)

    ShaderEffectSource {
        id: copy
        objectName: "blurCopy"
        anchors.fill: parent
        sourceItem: root.visible ? root.sourceItem : null
        sourceRect: root.sourceRect
        hideSource: root.hideSource && root.visible
        visible: root.software
        smooth: true
        // Zero: the item's own size.
        textureSize.width: root.software ? Math.max(1, Math.ceil(width * root.softwareScale)) : 0
        textureSize.height: root.software ? Math.max(1, Math.ceil(height * root.softwareScale)) : 0
    }
    FastBlur {
        anchors.fill: parent
        visible: !root.software
        source: copy
        radius: root.radius
    }
}
