import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The primary button of an onboarding form: full width, fully rounded, with
// the form's spinner while its action runs. `action` may return a task.
FFButtonWidget {
    id: root

    property real fontSize: OnboardingUtils.scaledSize(8)
    property real verticalPadding: OnboardingUtils.percentHeight(2.5)

    width: parent ? parent.width : implicitWidth
    options: FFButtonOptions {
        elevation: 10
        borderRadius: 45
        color: FFTheme.primaryButtonBackground
        padding: ({ top: root.verticalPadding, bottom: root.verticalPadding })
        textStyle: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily,
                                         { color: FFTheme.primaryButtonText, fontSize: root.fontSize, fontWeight: 400 })
    }
}
