import QtQuick
import QtQuick.Shapes
import Ondrix.Common

// A box painted with one of the listing gradients. The gradient is picked once,
// when the box is created, unless the user passes one.
Shape {
    id: root

    property var gradientColor: ListingCardGradients.getRandomGradientColor()
    // Ends the two-colour rows; the theme's primary background.
    property color backgroundColor: ListingCardGradients.primaryBackground
    property real radius: 0

    function pointX(alignment) { return (alignment.x + 1) / 2 * root.width }
    function pointY(alignment) { return (alignment.y + 1) / 2 * root.height }


    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillGradient: LinearGradient {
            x1: root.pointX(root.gradientColor.begin)
            y1: root.pointY(root.gradientColor.begin)
            x2: root.pointX(root.gradientColor.end)
            y2: root.pointY(root.gradientColor.end)
            GradientStop { position: 0; color: root.gradientColor.firstColor }
            GradientStop { position: 0.5; color: root.gradientColor.secondColor }
            GradientStop { position: 1; color: root.gradientColor.endColor(root.backgroundColor) }
        }
        startX: root.radius; startY: 0
        PathLine { x: root.width - root.radius; y: 0 }
        PathArc { x: root.width; y: root.radius; radiusX: root.radius; radiusY: root.radius }
        PathLine { x: root.width; y: root.height - root.radius }
        PathArc { x: root.width - root.radius; y: root.height; radiusX: root.radius; radiusY: root.radius }
        PathLine { x: root.radius; y: root.height }
        PathArc { x: 0; y: root.height - root.radius; radiusX: root.radius; radiusY: root.radius }
        PathLine { x: 0; y: root.radius }
        PathArc { x: root.radius; y: 0; radiusX: root.radius; radiusY: root.radius }
    }
}
