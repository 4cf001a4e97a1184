import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Onboarding

// Sign up: the new account's details, the e-mail code requested from here,
// an optional location with suggestions, and the terms.
OnboardingFormFrame {
    id: page

    routeName: RouteNames.signUp
    title: "Create Your Account"
    subtitle: "Start Discovering"
    model: signUpModel
    narrowTitleTopGap: 40
    narrowTitleSpacing: 20
    narrowLinkRowGap: 42

    SignUpScreenModel { id: signUpModel; view: page }

    OnboardingTextField {
        objectName: "nameField"
        width: parent.width
        controller: signUpModel.nameTextController
        label: "Name"
        hint: "Enter your name"
    }
    OnboardingTextField {
        objectName: "emailField"
        width: parent.width
        controller: signUpModel.emailTextController
        label: "Email"
        hint: "Enter your email"
    }
    OnboardingSuggestionField {
        objectName: "locationField"
        width: parent.width
        z: 2
        controller: signUpModel.cityTextController
        label: "Location (optional)"
        hint: "Enter your location (optional)"
        options: signUpModel.locationSuggestions
        onPicked: (option) => signUpModel.chooseLocation(option)
    }
    OnboardingTextField {
        objectName: "passwordField"
        width: parent.width
        controller: signUpModel.passwordTextController
        label: "Password"
        hint: "Password"
        obscured: !signUpModel.passwordFieldVisibility1
        trailing: OnboardingPasswordEye {
            shown: signUpModel.passwordFieldVisibility1
            onToggled: signUpModel.togglePasswordVisibility1()
        }
    }
    OnboardingTextField {
        objectName: "confirmPasswordField"
        width: parent.width
        controller: signUpModel.confirmPasswordTextController
        label: "Confirm Password"
        hint: "Confirm Password"
        obscured: !signUpModel.passwordFieldVisibility2
        trailing: OnboardingPasswordEye {
            shown: signUpModel.passwordFieldVisibility2
            onToggled: signUpModel.togglePasswordVisibility2()
        }
    }
    OnboardingTextField {
        objectName: "codeField"
        width: parent.width
        controller: signUpModel.codeTextController
        hint: "Enter verification code"
        trailing: Item {
            objectName: "getCodePill"
            width: pill.width
            height: 32
            Rectangle {
                id: pill
                visible: !signUpModel.isSendingCode
                width: pillText.implicitWidth + 24
                height: 32
                radius: 20
                color: FFTheme.darkerPrimary
                FFText {
                    id: pillText
                    anchors.centerIn: parent
                    text: "Get code"
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                 { color: "white", fontSize: 11, fontWeight: 400 })
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: signUpModel.sendRegistrationVerificationCode()
                }
            }
            FFSpinner {
                visible: signUpModel.isSendingCode
                anchors.centerIn: parent
                width: 15
                height: 15
                strokeWidth: 2
                color: "white"
            }
        }
    }
    OnboardingTextField {
        objectName: "referralField"
        width: parent.width
        controller: signUpModel.referralCodeTextController
        label: "Referral code (optional)"
        hint: "Referral code (optional)"
    }

    Flow {
        objectName: "termsRow"
        width: parent.width
        spacing: 5

        Rectangle {
            objectName: "termsCheckbox"
            width: 22
            height: 22
            radius: 11
            color: signUpModel.termsAccepted ? FFTheme.primary : "transparent"
            border.width: signUpModel.termsAccepted ? 0 : 2
            border.color: FFTheme.secondary
            Text {
                anchors.centerIn: parent
                visible: signUpModel.termsAccepted
                text: Icons.glyph("material-check")
                font.family: Icons.family("material-check")
                font.pixelSize: 16
                color: "white"
                textFormat: Text.PlainText
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                onClicked: signUpModel.termsAccepted = !signUpModel.termsAccepted
            }
        }
        FFText {
            text: "I accept the"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.tertiary, fontSize: 14, fontWeight: 300, lineHeight: 1.5 })
        }
        OnboardingLink {
            text: "terms of use"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: "white", fontSize: 14, fontWeight: 400, lineHeight: 1.5 })
            onTapped: signUpModel.openTermsOfUse()
        }
        FFText {
            text: "and"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.accentText, fontSize: 14, fontWeight: 300, lineHeight: 1.5 })
        }
        OnboardingLink {
            text: "privacy policy"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: "white", fontSize: 14, fontWeight: 400, lineHeight: 1.5 })
            onTapped: signUpModel.openPrivacyPolicy()
        }
    }

    OnboardingPrimaryButton {
        objectName: "primaryButton"
        text: "Proceed"
        action: function() { return page.submitFromButton(true) }
    }

    FFText {
        width: parent.width
        wrapMode: Text.WordWrap
        text: "Please remember your password and write it down somewhere safe. Your password is used to encrypt "
              + "your private keys to your new PLIM token wallet. \n\nTreat your password as if it is the private key"
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                     { color: FFTheme.tertiary, fontSize: OnboardingUtils.scaledSize(5.8), fontWeight: 300,
                                       lineHeight: 1.3 })
    }

    linkRow: Row {
        spacing: 5
        FFText {
            text: "Already have an account?"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.accentText, fontSize: OnboardingUtils.scaledSize(7),
                                           fontWeight: 300 })
        }
        OnboardingLink {
            text: "Sign In"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: "white", fontSize: OnboardingUtils.scaledSize(7),
                                           fontWeight: 400 })
            onTapped: signUpModel.openSignIn()
        }
    }
}
