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
            id: squareBox
            // The loader's parent: the item this draws for.
            readonly property OnboardingGlows art: squareBox.parent ? squareBox.parent.parent as OnboardingGlows : null
            layers: !squareBox.art ? [] : squareBox.art.overlay ? [squareBox.art.look, squareBox.art.overlay] : [squareBox.art.look]
        }
    }
    Component {
        id: rounded
        Shape {
            id: roundedBox
            // The loader's parent: the item this draws for.
            readonly property OnboardingGlows art: roundedBox.parent ? roundedBox.parent.parent as OnboardingGlows : null
            readonly property var look: roundedBox.art ? roundedBox.art.look : null
            OnboardingRoundedPath {
                radius: (roundedBox.art?.radius !== undefined && roundedBox.art?.radius !== null) ? roundedBox.art?.radius : 0
                boxWidth: (roundedBox.art?.width !== undefined && roundedBox.art?.width !== null) ? roundedBox.art?.width : 0
                boxHeight: (roundedBox.art?.height !== undefined && roundedBox.art?.height !== null) ? roundedBox.art?.height : 0
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: ((roundedBox.art?.width !== undefined && roundedBox.art?.width !== null) ? roundedBox.art?.width : 0) * ((roundedBox.look?.from.x !== undefined && roundedBox.look?.from.x !== null) ? roundedBox.look?.from.x : 0)
                    centerY: ((roundedBox.art?.height !== undefined && roundedBox.art?.height !== null) ? roundedBox.art?.height : 0) * ((roundedBox.look?.from.y !== undefined && roundedBox.look?.from.y !== null) ? roundedBox.look?.from.y : 0)
                    centerRadius: Math.max(((roundedBox.art?.width !== undefined && roundedBox.art?.width !== null) ? roundedBox.art?.width : 0), ((roundedBox.art?.height !== undefined && roundedBox.art?.height !== null) ? roundedBox.art?.height : 0)) * ((roundedBox.look?.centerRadius !== undefined && roundedBox.look?.centerRadius !== null) ? roundedBox.look?.centerRadius : 0)
                    focalX: centerX
                    focalY: centerY
                    GradientStop { position: (roundedBox.look?.stops[0].position !== undefined && roundedBox.look?.stops[0].position !== null) ? roundedBox.look?.stops[0].position : 0; color: (roundedBox.look?.stops[0].color !== undefined && roundedBox.look?.stops[0].color !== null) ? roundedBox.look?.stops[0].color : "transparent" }
                    GradientStop { position: (roundedBox.look?.stops[1].position !== undefined && roundedBox.look?.stops[1].position !== null) ? roundedBox.look?.stops[1].position : 0; color: (roundedBox.look?.stops[1].color !== undefined && roundedBox.look?.stops[1].color !== null) ? roundedBox.look?.stops[1].color : "transparent" }
                    GradientStop { position: (roundedBox.look?.stops[2].position !== undefined && roundedBox.look?.stops[2].position !== null) ? roundedBox.look?.stops[2].position : 0; color: (roundedBox.look?.stops[2].color !== undefined && roundedBox.look?.stops[2].color !== null) ? roundedBox.look?.stops[2].color : "transparent" }
                    GradientStop { position: (roundedBox.look?.stops[3].position !== undefined && roundedBox.look?.stops[3].position !== null) ? roundedBox.look?.stops[3].position : 0; color: (roundedBox.look?.stops[3].color !== undefined && roundedBox.look?.stops[3].color !== null) ? roundedBox.look?.stops[3].color : "transparent" }
                }
            }
        }
    }
}
