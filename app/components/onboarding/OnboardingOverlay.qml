import QtQuick
import QtQuick.Shapes
import Ondrix.Kit
import Ondrix.Components

// The dark overlay over the onboarding artwork: from the top-left to the
// bottom-right corner, into the page background. Square or rounded as the
// glows beneath it (OnboardingGlows.qml), which can also draw it themselves.
Item {
    id: root

    property real radius: 0

    readonly property var look: ({
        kind: "linear",
        from: Qt.point(0, 0),
        to: Qt.point(1, 1),
        stops: [
            { position: 0.0, color: FFTheme.onboardingShadeStart },
            { position: 0.5, color: FFTheme.artworkShade },
            { position: 1.0, color: FFTheme.primaryBackground }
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
            readonly property OnboardingOverlay art: squareBox.parent ? squareBox.parent.parent as OnboardingOverlay : null
            layers: squareBox.art ? [squareBox.art.look] : []
        }
    }
    Component {
        id: rounded
        Shape {
            id: roundedBox
            // The loader's parent: the item this draws for.
            readonly property OnboardingOverlay art: roundedBox.parent ? roundedBox.parent.parent as OnboardingOverlay : null
            readonly property var look: roundedBox.art ? roundedBox.art.look : null
            OnboardingRoundedPath {
                radius: (roundedBox.art?.radius !== undefined && roundedBox.art?.radius !== null) ? roundedBox.art?.radius : 0
                boxWidth: (roundedBox.art?.width !== undefined && roundedBox.art?.width !== null) ? roundedBox.art?.width : 0
                boxHeight: (roundedBox.art?.height !== undefined && roundedBox.art?.height !== null) ? roundedBox.art?.height : 0
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: ((roundedBox.art?.width !== undefined && roundedBox.art?.width !== null) ? roundedBox.art?.width : 0)
                    y2: ((roundedBox.art?.height !== undefined && roundedBox.art?.height !== null) ? roundedBox.art?.height : 0)
                    GradientStop { position: (roundedBox.look?.stops[0].position !== undefined && roundedBox.look?.stops[0].position !== null) ? roundedBox.look?.stops[0].position : 0; color: (roundedBox.look?.stops[0].color !== undefined && roundedBox.look?.stops[0].color !== null) ? roundedBox.look?.stops[0].color : "transparent" }
                    GradientStop { position: (roundedBox.look?.stops[1].position !== undefined && roundedBox.look?.stops[1].position !== null) ? roundedBox.look?.stops[1].position : 0; color: (roundedBox.look?.stops[1].color !== undefined && roundedBox.look?.stops[1].color !== null) ? roundedBox.look?.stops[1].color : "transparent" }
                    GradientStop { position: (roundedBox.look?.stops[2].position !== undefined && roundedBox.look?.stops[2].position !== null) ? roundedBox.look?.stops[2].position : 0; color: (roundedBox.look?.stops[2].color !== undefined && roundedBox.look?.stops[2].color !== null) ? roundedBox.look?.stops[2].color : "transparent" }
                }
            }
        }
    }
}
