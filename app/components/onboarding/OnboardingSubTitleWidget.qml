import QtQuick
import Ondrix

// The subtitle under an onboarding title, centred.
FFText {
    style: OnboardingUtils.subTitleStyle
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
