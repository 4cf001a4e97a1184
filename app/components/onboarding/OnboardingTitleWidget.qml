import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The title of an onboarding screen, centred.
FFText {
    style: OnboardingUtils.titleStyle
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
