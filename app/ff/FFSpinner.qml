import QtQuick
import QtQuick.Shapes
import Ondrix.Kit

// An indeterminate circular spinner. It turns only while some of it shows.
Item {
    id: root

    property color color: "white"
    property real strokeWidth: Math.max(1.5, Math.min(width, height) / 9)

    implicitWidth: 23
    implicitHeight: 23

    Shape {
        id: arc
        anchors.fill: parent
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: arc.width / 2
                centerY: arc.height / 2
                radiusX: Math.max(0, arc.width / 2 - root.strokeWidth / 2)
                radiusY: Math.max(0, arc.height / 2 - root.strokeWidth / 2)
                startAngle: -90
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: arc.FFOnScreen.onScreen
        }
    }
}
