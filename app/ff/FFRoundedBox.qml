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

    // A soft shadow below the box, deeper with the elevation.
    Repeater {
        model: root.elevation > 0 ? 3 : 0
        Rectangle {
            required property int index
            readonly property real spread: (index + 1) * Math.min(root.elevation, 24) * 0.35
            x: -spread / 2
            y: Math.min(root.elevation, 24) * 0.5 - spread / 2
            width: root.width + spread
            height: root.height + spread
            radius: root.tl + spread / 2
            color: Qt.rgba(0, 0, 0, 0.14 / (index + 1))
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.corners.uniform ? plainBox : shapedBox
    }

    Component {
        id: plainBox
        Rectangle {
            color: root.color
            radius: root.tl
            border.width: root.hasOutline ? root.borderWidth : 0
            border.color: root.borderColor
        }
    }

    Component {
        id: shapedBox
        Shape {
            readonly property real inset: root.hasOutline ? root.borderWidth / 2 : 0
            readonly property real w: width - inset
            readonly property real h: height - inset
            ShapePath {
                fillColor: root.color
                strokeColor: root.hasOutline ? root.borderColor : "transparent"
                strokeWidth: root.hasOutline ? root.borderWidth : -1
                startX: inset + root.tl
                startY: inset
                PathLine { x: w - root.tr; y: inset }
                PathArc { x: w; y: inset + root.tr; radiusX: root.tr; radiusY: root.tr }
                PathLine { x: w; y: h - root.br }
                PathArc { x: w - root.br; y: h; radiusX: root.br; radiusY: root.br }
                PathLine { x: inset + root.bl; y: h }
                PathArc { x: inset; y: h - root.bl; radiusX: root.bl; radiusY: root.bl }
                PathLine { x: inset; y: inset + root.tl }
                PathArc { x: inset + root.tl; y: inset; radiusX: root.tl; radiusY: root.tl }
            }
        }
    }
}
