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
            layers: [root.look]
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
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: root.width
                    y2: root.height
                    GradientStop { position: root.look.stops[0].position; color: root.look.stops[0].color }
                    GradientStop { position: root.look.stops[1].position; color: root.look.stops[1].color }
                    GradientStop { position: root.look.stops[2].position; color: root.look.stops[2].color }
                }
            }
        }
    }
}
