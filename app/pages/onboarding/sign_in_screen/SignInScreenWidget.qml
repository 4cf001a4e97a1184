import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Onboarding

// Sign in with e-mail and password.
OnboardingFormFrame {
    id: page

    routeName: RouteNames.signIn
    title: "Sign In"
    subtitle: "Welcome Back"
    model: signInModel

    SignInScreenModel { id: signInModel; view: page }

    OnboardingTextField {
        objectName: "emailField"
        width: parent.width
        controller: signInModel.emailTextController
        label: "Email"
        hint: "Enter your email"
    }
    OnboardingTextField {
        objectName: "passwordField"
        width: parent.width
        controller: signInModel.passwordTextController
        label: "Password"
        hint: "Password"
        obscured: !signInModel.passwordFieldVisibility
        trailing: OnboardingPasswordEye {
            objectName: "passwordEye"
            shown: signInModel.passwordFieldVisibility
            onToggled: signInModel.togglePasswordVisibility()
        }
    }
    Item {
        width: parent.width
        height: forgot.height + 2 * OnboardingUtils.percentHeight(0.7)
        OnboardingLink {
            id: forgot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Forgot Password?"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.secondaryText, fontSize: OnboardingUtils.scaledSize(6.5),
                                           fontWeight: 400 })
            onTapped: signInModel.openForgotPassword()
        }
    }
    OnboardingPrimaryButton {
        objectName: "primaryButton"
        text: "Sign In"
        action: function() { return page.submitFromButton(true) }
    }

    linkRow: Row {
        spacing: 5
        FFText {
            text: "Don't have an account?"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.accentText, fontSize: OnboardingUtils.scaledSize(7),
                                           fontWeight: 300 })
        }
        OnboardingLink {
            text: "Create Account"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: "white", fontSize: OnboardingUtils.scaledSize(7),
                                           fontWeight: 400 })
            onTapped: signInModel.openSignUp()
        }
    }
}
