import QtQuick
import Ondrix

// The title of an onboarding screen, centred.
FFText {
    style: OnboardingUtils.titleStyle
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
