import QtQuick
import QtQuick.Shapes
import Ondrix.Kit
import Ondrix.Components

// Stand-in artwork behind the onboarding screens: soft glows of the brand
// colours on black, drawn inside an optionally rounded rectangle. Square, it
// is a gradient box (the splash screen's first frame compiles no shader for
// it); rounded, a shape, whose corners stay sharp at any size.
Item {
    id: root

    property real radius: 0

    readonly property point centre: Qt.point(0.72, 0.28)
    readonly property real centreRadius: 0.75
    readonly property var stops: [
        { position: 0.0, color: "#FF0057" },
        { position: 0.35, color: "#7A0030" },
        { position: 0.7, color: "#1A0A14" },
        { position: 1.0, color: "#000000" }
    ]

    Loader {
        anchors.fill: parent
        sourceComponent: root.radius > 0 ? rounded : square
    }

    Component {
        id: square
        FFGradientBox {
            kind: FFGradientBox.Radial
            from: root.centre
            centerRadius: root.centreRadius
            stops: root.stops
        }
    }
    Component {
        id: rounded
        Shape {
            OnboardingRoundedPath {
                radius: root.radius
                boxWidth: root.width
                boxHeight: root.height
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: root.width * root.centre.x
                    centerY: root.height * root.centre.y
                    centerRadius: Math.max(root.width, root.height) * root.centreRadius
                    focalX: centerX
                    focalY: centerY
                    GradientStop { position: root.stops[0].position; color: root.stops[0].color }
                    GradientStop { position: root.stops[1].position; color: root.stops[1].color }
                    GradientStop { position: root.stops[2].position; color: root.stops[2].color }
                    GradientStop { position: root.stops[3].position; color: root.stops[3].color }
                }
            }
        }
    }
}
