import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The subtitle under an onboarding title, centred.
FFText {
    style: OnboardingUtils.subTitleStyle
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
