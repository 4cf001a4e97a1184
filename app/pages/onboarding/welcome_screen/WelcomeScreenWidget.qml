import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Onboarding

// The entry without a session: logo, slogan, "Create an Account" and "Sign In".
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.welcome

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: false
    dismissBottomPlayer: false
    appBar: titleBar
    onTap: unfocusNode.forceActiveFocus()
    readonly property WelcomeScreenModel model: welcomeModel
    readonly property bool large: GlobalConstants.isLargeScreen

    WelcomeScreenModel { id: welcomeModel; view: page }

    DesktopWindowTitleBarWidget {
        id: titleBar
    }
    OnboardingBackdrop {
        anchors.fill: parent
        visible: !page.large
    }
    Item {
        id: unfocusNode
        width: 0
        height: 0
    }

    component Heading: FFText {
        text: "Start Discovering"
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                     { fontSize: OnboardingUtils.scaledSize(15), fontWeight: 400 })
    }
    component Slogan: FFText {
        text: "When the music gets played, the artist gets paid"
        wrapMode: Text.WordWrap
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                     { color: FFTheme.tertiary, fontSize: OnboardingUtils.scaledSize(7.6),
                                       fontWeight: 300, lineHeight: 1.5 })
    }
    component WelcomeButton: FFButtonWidget {
        id: button
        property bool primary: true
        options: FFButtonOptions {
            elevation: button.primary ? 10 : 0
            borderRadius: OnboardingUtils.layoutWidth * 0.1
            color: button.primary ? FFTheme.primaryButtonBackground : FFTheme.transparent
            hoverColor: button.primary ? FFTheme.primaryButtonBackground : FFTheme.transparent
            padding: ({ horizontal: 28, vertical: 16 })
            textStyle: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily,
                                             { color: button.primary ? FFTheme.primaryButtonText : "white",
                                               fontSize: OnboardingUtils.scaledSize(7.5), fontWeight: 400 })
        }
    }

    // ---- narrow ----
    Item {
        anchors.fill: parent
        visible: !page.large

        Column {
            anchors.centerIn: parent
            width: parent.width
            NumberAnimation on opacity { from: 0; to: 1; duration: 700; easing.type: Easing.OutQuart }

            // The splash screen's logo, moved here by the page change.
            FFSharedElement {
                objectName: "welcomeLogoElement"
                tag: "splash_logo_animation"
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.width * 0.7
                height: Math.max(24, page.height * 0.06)
                OnboardingLogoWidget { anchors.fill: parent }
            }
            Item { width: 1; height: 40 }
            Heading {
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Item { width: 1; height: 5 }
            Slogan {
                x: 50
                width: parent.width - 100
                horizontalAlignment: Text.AlignHCenter
            }
        }

        Item {
            x: 24
            width: parent.width - 48
            height: narrowSignUp.height
            // 0.85 on the scale from -1 (top) to 1 (bottom).
            y: (parent.height - height) * (1 + 0.85) / 2
            NumberAnimation on opacity { from: 0; to: 1; duration: 1200; easing.type: Easing.InOutQuad }

            WelcomeButton {
                id: narrowSignUp
                objectName: "createAccountButton"
                anchors.left: parent.left
                text: "Create an Account"
                action: function() { welcomeModel.openSignUp() }
            }
            WelcomeButton {
                objectName: "signInButton"
                anchors.right: parent.right
                primary: false
                text: "Sign In"
                action: function() { welcomeModel.openSignIn() }
            }
        }

        FFText {
            objectName: "versionText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            text: "v " + welcomeModel.versionText
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.tertiary, fontSize: 9, fontWeight: 300 })
        }
    }

    // ---- large ----
    Item {
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        anchors.topMargin: 15
        anchors.bottomMargin: 15
        visible: page.large

        Item {
            id: leftPane
            width: page.width * 0.45
            height: parent.height
            NumberAnimation on opacity { from: 0; to: 1; duration: 700; easing.type: Easing.OutQuart }

            Column {
                x: 30
                y: 30
                width: parent.width - 60
                spacing: 0

                FFSharedElement {
                    objectName: "welcomeLogoElement"
                    tag: "splash_logo_animation"
                    width: 200
                    height: 100
                    OnboardingLogoWidget { anchors.fill: parent }
                }
                Item { width: 1; height: Math.max(30, leftPane.height * 0.25) }
                Heading {}
                Item { width: 1; height: 40 }
                Slogan {
                    width: parent.width - 50
                    horizontalAlignment: Text.AlignLeft
                }
                Item { width: 1; height: 50 }
                Flow {
                    width: parent.width
                    spacing: 30
                    NumberAnimation on opacity { from: 0; to: 1; duration: 1200; easing.type: Easing.InOutQuad }

                    WelcomeButton {
                        text: "Create an Account"
                        action: function() { welcomeModel.openSignUp() }
                    }
                    WelcomeButton {
                        primary: false
                        text: "Sign In"
                        action: function() { welcomeModel.openSignIn() }
                    }
                }
            }
        }

        OnboardingRoundedBgImageWidget {
            anchors.right: parent.right
            width: page.width * 0.45
            height: parent.height
        }
    }
}
