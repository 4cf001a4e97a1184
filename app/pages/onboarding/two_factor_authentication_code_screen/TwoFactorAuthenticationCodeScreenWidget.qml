import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Onboarding

// The authenticator code of a login that asked for it.
OnboardingFormFrame {
    id: page

    routeName: RouteNames.twoFactorAuthenticationCode
    title: "Two-factor authentication"
    subtitle: "Please enter the verification code in your authenticator app to login"
    model: codeModel
    rowFadeMs: 0
    // The code is all the screen asks: typing starts at once.
    startFocus: codeField.input

    TwoFactorAuthenticationCodeScreenModel { id: codeModel; view: page }

    OnboardingTextField {
        id: codeField
        objectName: "codeField"
        width: parent.width
        controller: codeModel.codeTextController
        label: "Enter 6-digit code"
        hint: "Enter your 6-digit code"
    }
    OnboardingPrimaryButton {
        objectName: "primaryButton"
        text: "Verify Code"
        action: function() { return page.submitFromButton(true) }
    }
}
