import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The bar of the sign-in and sign-up screens: the back button at the left
// and the logo in the centre, below the (empty) window title bar.
AppBarFrame {
    id: root

    property OnboardingAppBarModel model: null

    readonly property alias backButton: back
    readonly property alias logo: logoImage

    bottomPadding: 0
    narrowToolbarHeight: 56
    contentHeight: Math.max(back.height, 45)

    Component { id: ownModel; OnboardingAppBarModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "OnboardingAppBarModel") || ownModel.createObject(root)

    Column {
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter

        DesktopWindowTitleBarWidget {
            width: parent.width
        }

        Item {
            width: parent.width
            height: root.contentHeight

            BackButtonWidget {
                id: back
                // The bar hands its back button its own model.
                model: root.model ? root.model.backButtonModel : null
                objectName: "appBarBackButton"
                anchors.verticalCenter: parent.verticalCenter
            }

            Image {
                id: logoImage
                objectName: "onboardingLogo"
                anchors.centerIn: parent
                width: WindowMetrics.windowSize.width * 0.45
                height: 45
                fillMode: Image.PreserveAspectFit
                source: "qrc:/ondrix/images/ondrixlogo.png"
            }
        }
    }
}
