import QtQuick
import QtQuick.Shapes

// A rectangle path of boxWidth × boxHeight with rounded corners.
ShapePath {
    id: path

    property real radius: 0
    property real boxWidth: 0
    property real boxHeight: 0
    readonly property real r: Math.max(0, Math.min(radius, boxWidth / 2, boxHeight / 2))

    strokeColor: "transparent"
    startX: r
    startY: 0

    PathLine { x: path.boxWidth - path.r; y: 0 }
    PathArc { x: path.boxWidth; y: path.r; radiusX: path.r; radiusY: path.r }
    PathLine { x: path.boxWidth; y: path.boxHeight - path.r }
    PathArc { x: path.boxWidth - path.r; y: path.boxHeight; radiusX: path.r; radiusY: path.r }
    PathLine { x: path.r; y: path.boxHeight }
    PathArc { x: 0; y: path.boxHeight - path.r; radiusX: path.r; radiusY: path.r }
    PathLine { x: 0; y: path.r }
    PathArc { x: path.r; y: 0; radiusX: path.r; radiusY: path.r }
}
