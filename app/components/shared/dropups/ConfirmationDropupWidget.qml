import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Asks to confirm a destructive or weighty action. "Not now" closes the
// sheet; the confirm button runs confirmCallback while the sheet is still
// open (its spinner turning) and the sheet closes itself when it is done.
// Returns no value.
Item {
    id: root

    property string title
    // Text, or null for none (an empty text still makes an empty line).
    property var message: null
    property string confirmButtonText
    property var confirmCallback: null
    property ConfirmationDropupModel model: null

    readonly property alias notNowButton: notNow
    readonly property alias confirmButton: confirm

    Component { id: ownModel; ConfirmationDropupModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "ConfirmationDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "confirmationTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: root.title
        }
        FFText {
            objectName: "confirmationMessage"
            visible: root.message !== null && root.message !== undefined
            width: parent.width
            topPadding: 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiaryLighter })
            text: visible ? String(root.message) : ""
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
            id: confirm
            objectName: "confirmButton"
            accent: true
            text: root.confirmButtonText
            action: () => new Promise(done => root.model.confirm(root, root.confirmCallback).then(done))
        }
    }
}
