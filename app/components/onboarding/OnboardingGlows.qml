import QtQuick
import QtQuick.Shapes
import Ondrix.Components

// Stand-in artwork behind the onboarding screens: soft glows of the brand
// colours on black, drawn inside an optionally rounded rectangle.
Shape {
    id: root

    property real radius: 0


    OnboardingRoundedPath {
        radius: root.radius
        boxWidth: root.width
        boxHeight: root.height
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: root.width * 0.72
            centerY: root.height * 0.28
            centerRadius: Math.max(root.width, root.height) * 0.75
            focalX: centerX
            focalY: centerY
            GradientStop { position: 0.0; color: "#FF0057" }
            GradientStop { position: 0.35; color: "#7A0030" }
            GradientStop { position: 0.7; color: "#1A0A14" }
            GradientStop { position: 1.0; color: "#000000" }
        }
    }
}
