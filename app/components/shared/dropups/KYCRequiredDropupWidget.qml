import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Explains that an action needs an approved identity verification and leads
// to the verification level screen. The caller decides before opening it.
// Returns no value.
Item {
    id: root

    // true: a refusal ("ID Verification Required"); false: an offer.
    property bool isErrorAlert: true
    property KYCRequiredDropupModel model: null

    readonly property alias notNowButton: notNow
    readonly property alias verifyButton: verify

    Component { id: ownModel; KYCRequiredDropupModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "KYCRequiredDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "kycTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 22, "color": "white" })
            text: root.model ? root.model.title(root.isErrorAlert) : ""
        }
        FFText {
            objectName: "kycMessage"
            width: parent.width
            topPadding: 10
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                "fontSize": 14,
                "fontWeight": 300,
                "color": FFTheme.tertiaryLighter,
                "lineHeight": 1.5
            })
            text: root.model ? root.model.message : ""
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: notNow
            objectName: "notNowButton"
            text: "Not now"
            action: () => root.model.notNow(root)
        }
        Item { width: 1; height: 12 }
        DropupActionButton {
            id: verify
            objectName: "goToVerificationButton"
            accent: true
            text: "Go to ID Verification"
            action: () => root.model.goToVerification(root)
        }
    }
}
