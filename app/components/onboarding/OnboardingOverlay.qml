import QtQuick
import QtQuick.Shapes
import Ondrix.Kit
import Ondrix.Components

// The dark overlay over the onboarding artwork: from the top-left to the
// bottom-right corner, into the page background. Square or rounded as the
// glows beneath it (OnboardingGlows.qml).
Item {
    id: root

    property real radius: 0

    readonly property var stops: [
        { position: 0.0, color: "#A3300000" },
        { position: 0.5, color: "#A8000000" },
        { position: 1.0, color: FFTheme.primaryBackground }
    ]

    Loader {
        anchors.fill: parent
        sourceComponent: root.radius > 0 ? rounded : square
    }

    Component {
        id: square
        FFGradientBox {
            kind: FFGradientBox.Linear
            from: Qt.point(0, 0)
            to: Qt.point(1, 1)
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
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: root.width
                    y2: root.height
                    GradientStop { position: root.stops[0].position; color: root.stops[0].color }
                    GradientStop { position: root.stops[1].position; color: root.stops[1].color }
                    GradientStop { position: root.stops[2].position; color: root.stops[2].color }
                }
            }
        }
    }
}
