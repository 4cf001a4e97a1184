import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Onboarding

// The first screen of every run: the logo over the backdrop while the
// model loads the settings and checks the login, then home or welcome.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.splash

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: false
    dismissBottomPlayer: false
    appBar: titleBar
    // The backdrop fills the page.
    bodyCoversPage: true
    onTap: unfocusNode.forceActiveFocus()
    readonly property SplashScreenModel model: splashModel

    SplashScreenModel { id: splashModel; view: page }

    DesktopWindowTitleBarWidget {
        id: titleBar
    }
    OnboardingBackdrop {
        anchors.fill: parent
    }
    Item {
        id: unfocusNode
        width: 0
        height: 0
    }

    // The welcome screen's logo is the same element: the page change moves it there.
    FFSharedElement {
        objectName: "splashLogoElement"
        tag: "splash_logo_animation"
        anchors.centerIn: parent
        width: page.width * 0.7
        height: Math.max(24, page.height * 0.06)

        OnboardingLogoWidget {
            objectName: "splashLogo"
            anchors.fill: parent
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: 1500
                easing.type: Easing.InOutCirc
            }
        }
    }

    FFText {
        objectName: "versionText"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        text: "v " + splashModel.versionText
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                     { color: FFTheme.tertiary, fontSize: 10, fontWeight: 300 })
    }
}
