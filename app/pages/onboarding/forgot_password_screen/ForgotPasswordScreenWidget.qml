import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Onboarding

// Password reset: the recovery code for the registered address, then the
// code with the new password, which also signs in.
OnboardingFormFrame {
    id: page

    routeName: RouteNames.forgotPassword
    title: "Reset Your Password"
    subtitle: "We'll send you a recovery email"
    model: resetModel
    narrowTitleTopGap: 70
    narrowTitleSpacing: 30
    itemSpacing: OnboardingUtils.percentHeight(2)
    largeItemSpacing: 30
    narrowLinkRowGap: 20

    ForgotPasswordScreenModel { id: resetModel; view: page }

    readonly property var noteStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
        { color: FFTheme.secondaryText, fontSize: OnboardingUtils.scaledSize(6), fontWeight: 300 })

    OnboardingTextField {
        objectName: "emailField"
        width: parent.width
        controller: resetModel.emailTextController
        label: "Registered email"
        hint: "Enter your registered email"
    }
    OnboardingTextField {
        objectName: "codeField"
        visible: resetModel.codeSent
        width: parent.width
        controller: resetModel.codeTextController
        label: "Email verification code"
        hint: "Enter email verification code"
    }
    Row {
        objectName: "resendRow"
        visible: resetModel.codeSent
        anchors.right: parent.right
        spacing: 8
        FFSpinner {
            visible: resetModel.isSendingCode
            width: 20
            height: 20
            strokeWidth: 2
            color: "white"
        }
        OnboardingLink {
            objectName: "resendLink"
            visible: resetModel.codeSent && !resetModel.isSendingCode && !resetModel.isResettingPassword
            text: "Resend email verification code"
            horizontalAlignment: Text.AlignRight
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.secondaryText, fontSize: OnboardingUtils.scaledSize(6.5), fontWeight: 400 })
            onTapped: resetModel.resendCode()
        }
    }
    OnboardingTextField {
        objectName: "newPasswordField"
        visible: resetModel.codeSent
        width: parent.width
        controller: resetModel.newPasswordTextController
        label: "New password"
        hint: "New password"
        obscured: !resetModel.newPasswordFieldVisibility
        trailing: OnboardingPasswordEye {
            color: FFTheme.secondary
            shown: resetModel.newPasswordFieldVisibility
            onToggled: resetModel.toggleNewPasswordVisibility()
        }
    }
    OnboardingTextField {
        objectName: "confirmNewPasswordField"
        visible: resetModel.codeSent
        width: parent.width
        controller: resetModel.confirmNewPasswordTextController
        label: "Confirm new password"
        hint: "Confirm new password"
        obscured: !resetModel.confirmNewPasswordFieldVisibility
        trailing: OnboardingPasswordEye {
            color: FFTheme.secondary
            shown: resetModel.confirmNewPasswordFieldVisibility
            onToggled: resetModel.toggleConfirmNewPasswordVisibility()
        }
    }
    OnboardingPrimaryButton {
        objectName: "primaryButton"
        text: resetModel.codeSent ? "Reset Password" : "Send verification code"
        action: function() { return page.submitFromButton(true) }
    }

    linkRow: Row {
        spacing: 5
        FFText {
            text: "Remember your password?"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.accentText, fontSize: OnboardingUtils.scaledSize(7),
                                           fontWeight: 300 })
        }
        OnboardingLink {
            text: "Sign In"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: "white", fontSize: OnboardingUtils.scaledSize(7),
                                           fontWeight: 400 })
            onTapped: resetModel.openSignIn()
        }
    }

    footer: Column {
        spacing: 15
        FFText {
            width: parent.width
            wrapMode: Text.WordWrap
            text: "You will be sent a recovery email to this address containing your new login credentials."
            style: page.noteStyle
        }
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Please note:"
            style: FFTheme.overrideStyle(page.noteStyle, FFTheme.fontFamily, { color: FFTheme.tertiary })
        }
        Column {
            width: parent.width
            spacing: 10
            FFText {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Once you've changed your password your wallet will be partially locked.\nYou will be able "
                      + "to listen to music and continue receiving PLIM tokens for listens of your music, however, "
                      + "you need to contact support in order to fully unlock your wallet to perform any other "
                      + "transactions."
                style: page.noteStyle
            }
            FFText {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "The reason is your password is used to encrypt your private keys is so if you forget your "
                      + "password, the original wallet must be manually unlocked by support staff members in order "
                      + "to transfer the balance to a new secure wallet encrypted by the new password.\nFor now "
                      + "unlocking is free, but in the future it might incur a fee in PLIM tokens. Please make sure "
                      + "to remember your password and write it down somewhere safe. Your PLIM token wallet is "
                      + "secured by your password!"
                style: page.noteStyle
            }
        }
    }
}
