import QtQuick
import QtQuick.Shapes
import Ondrix.Kit
import Ondrix.Components

// The dark overlay over the onboarding artwork: from the top-left to the
// bottom-right corner, into the page background.
Shape {
    id: root

    property real radius: 0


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
            GradientStop { position: 0.0; color: "#A3300000" }
            GradientStop { position: 0.5; color: "#A8000000" }
            GradientStop { position: 1.0; color: FFTheme.primaryBackground }
        }
    }
}
