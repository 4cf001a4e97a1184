import QtQuick
import QtQuick.Shapes
import Ondrix.Kit

// A filled box with a radius of its own at each corner, an optional outline and
// an optional shadow (elevation).
Item {
    id: root

    property color color: "transparent"
    // A number for all corners, or an object naming them ({"topLeft": 8}).
    property var radii: 0
    property color borderColor: "transparent"
    property real borderWidth: 0
    property real elevation: 0

    readonly property var corners: FFGeometry.corners(radii)
    readonly property real maxRadius: Math.max(0, Math.min(width, height) / 2)
    readonly property real tl: Math.min(corners.topLeft, maxRadius)
    readonly property real tr: Math.min(corners.topRight, maxRadius)
    readonly property real bl: Math.min(corners.bottomLeft, maxRadius)
    readonly property real br: Math.min(corners.bottomRight, maxRadius)
    readonly property bool hasOutline: borderWidth > 0 && borderColor.a > 0

    // A soft shadow below the box, deeper with the elevation. The repeater's
    // layers and the loaded body are this box's children: they read it as
    // their (typed) parent, which the linter can follow into a component.
    Repeater {
        model: root.elevation > 0 ? 3 : 0
        Rectangle {
            id: layer
            required property int index
            readonly property FFRoundedBox box: layer.parent as FFRoundedBox
            readonly property real depth: layer.box ? Math.min(layer.box.elevation, 24) : 0
            readonly property real spread: (layer.index + 1) * layer.depth * 0.35
            x: -layer.spread / 2
            y: layer.depth * 0.5 - layer.spread / 2
            width: (layer.box ? layer.box.width : 0) + layer.spread
            height: (layer.box ? layer.box.height : 0) + layer.spread
            radius: (layer.box ? layer.box.tl : 0) + layer.spread / 2
            color: Qt.rgba(0, 0, 0, 0.14 / (layer.index + 1))
        }
    }

    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: root.corners.uniform ? plainBox : shapedBox
    }

    Component {
        id: plainBox
        Rectangle {
            id: plain
            // The loader's parent: this box.
            readonly property FFRoundedBox box: plain.parent ? plain.parent.parent as FFRoundedBox : null
            color: plain.box ? plain.box.color : "transparent"
            radius: plain.box ? plain.box.tl : 0
            border.width: plain.box && plain.box.hasOutline ? plain.box.borderWidth : 0
            border.color: plain.box ? plain.box.borderColor : "transparent"
        }
    }

    Component {
        id: shapedBox
        Shape {
            id: shape
            // The loader's parent: this box.
            readonly property FFRoundedBox box: shape.parent ? shape.parent.parent as FFRoundedBox : null
            readonly property bool outlined: shape.box !== null && shape.box.hasOutline
            readonly property real inset: shape.outlined ? shape.box.borderWidth / 2 : 0
            readonly property real w: shape.width - shape.inset
            readonly property real h: shape.height - shape.inset
            readonly property real tl: shape.box ? shape.box.tl : 0
            readonly property real tr: shape.box ? shape.box.tr : 0
            readonly property real bl: shape.box ? shape.box.bl : 0
            readonly property real br: shape.box ? shape.box.br : 0
            ShapePath {
                fillColor: shape.box ? shape.box.color : "transparent"
                strokeColor: shape.outlined ? shape.box.borderColor : "transparent"
                strokeWidth: shape.outlined ? shape.box.borderWidth : -1
                startX: shape.inset + shape.tl
                startY: shape.inset
                PathLine { x: shape.w - shape.tr; y: shape.inset }
                PathArc { x: shape.w; y: shape.inset + shape.tr; radiusX: shape.tr; radiusY: shape.tr }
                PathLine { x: shape.w; y: shape.h - shape.br }
                PathArc { x: shape.w - shape.br; y: shape.h; radiusX: shape.br; radiusY: shape.br }
                PathLine { x: shape.inset + shape.bl; y: shape.h }
                PathArc { x: shape.inset; y: shape.h - shape.bl; radiusX: shape.bl; radiusY: shape.bl }
                PathLine { x: shape.inset; y: shape.inset + shape.tl }
                PathArc { x: shape.inset + shape.tl; y: shape.inset; radiusX: shape.tl; radiusY: shape.tl }
            }
        }
    }
}
