import QtQuick
import QtQuick.Shapes

// The refresh ring and the disc inside it. The ring's outline comes ready
// from the pull-to-refresh state.
Item {
    id: root

    property real innerRadius: 0
    property real percent: 0
    property real ringOpacity: 0
    property real ringRadius: 0
    property real ringWidth: 2
    property color ringColor: "white"
    property color innerColor: "transparent"
    property real startAngle: 0
    // SVG path of the arc in a square of side 2 × ringRadius.
    property string ringPath: ""

    width: 2 * Math.max(ringRadius, innerRadius)
    height: width

    Shape {
        width: 2 * root.ringRadius
        height: width
        opacity: root.ringOpacity
        visible: root.ringRadius > 0 && root.ringOpacity > 0 && root.ringPath.length > 0
        ShapePath {
            strokeColor: root.ringColor
            strokeWidth: root.ringWidth
            fillColor: "transparent"
            capStyle: ShapePath.SquareCap
            PathSvg { path: root.ringPath }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 2 * root.innerRadius
        height: width
        radius: root.innerRadius
        color: root.innerColor
        visible: root.innerRadius > 0
    }
}
