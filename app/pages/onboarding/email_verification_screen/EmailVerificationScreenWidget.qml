import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Onboarding

// The code mailed to the account's address, and a link for a new one.
OnboardingFormFrame {
    id: page

    // The route's parameter.
    property string userEmail

    routeName: RouteNames.emailVerification
    title: "Verify Your Email"
    subtitle: "A code was sent to your email"
    model: verifyModel
    itemSpacing: 20
    narrowLinkRowGap: 50

    EmailVerificationScreenModel {
        id: verifyModel
        view: page
        userEmail: page.userEmail
    }

    OnboardingTextField {
        objectName: "codeField"
        width: parent.width
        controller: verifyModel.codeTextController
        label: "Email verification code"
        hint: "Enter email verification code"
        fontSize: 16
    }
    Item {
        width: parent.width
        height: resend.height
        OnboardingLink {
            id: resend
            objectName: "resendLink"
            anchors.right: parent.right
            text: "Resend Verification Code"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.secondaryText, fontSize: 16, fontWeight: 400 })
            onTapped: verifyModel.resendCode()
        }
    }
    OnboardingPrimaryButton {
        objectName: "primaryButton"
        text: "Verify Code"
        fontSize: 18
        verticalPadding: 22
        action: function() { return page.submitFromButton(true) }
    }

    linkRow: Row {
        spacing: 5
        FFText {
            text: "Already verified?"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.accentText, fontSize: 16, fontWeight: 300 })
        }
        OnboardingLink {
            text: "Sign In"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: "white", fontSize: 16, fontWeight: 400 })
            onTapped: verifyModel.openSignIn()
        }
    }
}
