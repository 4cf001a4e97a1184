import QtQuick
import Ondrix

// The app bar of the narrow onboarding layout: the plain back button at the
// left and the product logo in the middle, on the page background.
Item {
    id: root

    implicitHeight: 64

    Rectangle {
        anchors.fill: parent
        color: FFTheme.primaryBackground
    }
    DesktopWindowTitleBarWidget {
        width: parent.width
    }
    BackButtonWidget {
        objectName: "appBarBackButton"
        x: GlobalConstants.pageLeftRightPadding
        anchors.verticalCenter: parent.verticalCenter
    }
    OnboardingLogoWidget {
        anchors.centerIn: parent
        width: OnboardingUtils.layoutWidth * 0.45
        height: 45
    }
}
