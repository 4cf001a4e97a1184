import QtQuick
import QtQuick.Shapes
import Ondrix.Kit
import Ondrix.Components

// Stand-in artwork behind the onboarding screens: soft glows of the brand
// colours on black, drawn inside an optionally rounded rectangle. Square, it
// is a gradient box (the splash screen's first frame compiles no shader for
// it) that can carry the overlay in the same quad; rounded, a shape, whose
// corners stay sharp at any size.
Item {
    id: root

    property real radius: 0
    // A gradient layer painted over the glows (OnboardingOverlay's `look`);
    // square glows only.
    property var overlay: null

    readonly property var look: ({
        kind: "radial",
        from: Qt.point(0.72, 0.28),
        centerRadius: 0.75,
        stops: [
            { position: 0.0, color: FFTheme.primary },
            { position: 0.35, color: FFTheme.onboardingGlowMid },
            { position: 0.7, color: FFTheme.onboardingGlowOuter },
            { position: 1.0, color: FFTheme.black }
        ]
    })

    Loader {
        anchors.fill: parent
        active: root.visible
        sourceComponent: root.radius > 0 ? rounded : square
    }

    Component {
        id: square
        FFGradientBox {
            layers: root.overlay ? [root.look, root.overlay] : [root.look]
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
                    centerX: root.width * root.look.from.x
                    centerY: root.height * root.look.from.y
                    centerRadius: Math.max(root.width, root.height) * root.look.centerRadius
                    focalX: centerX
                    focalY: centerY
                    GradientStop { position: root.look.stops[0].position; color: root.look.stops[0].color }
                    GradientStop { position: root.look.stops[1].position; color: root.look.stops[1].color }
                    GradientStop { position: root.look.stops[2].position; color: root.look.stops[2].color }
                    GradientStop { position: root.look.stops[3].position; color: root.look.stops[3].color }
                }
            }
        }
    }
}
