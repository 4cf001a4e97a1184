import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A titled choice between two labelled actions with icons. Each button runs
// its callback while the sheet is open and the sheet closes itself when it is
// done. There is no cancel button. Returns no value.
Item {
    id: root

    property string title
    property string firstActionText
    property string secondActionText
    // Shown before the respective label.
    property Component firstActionIcon: null
    property Component secondActionIcon: null
    property var firstActionCallback: null
    property var secondActionCallback: null
    property TwoActionsDropupModel model: null

    readonly property alias firstButton: first
    readonly property alias secondButton: second

    Component { id: ownModel; TwoActionsDropupModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "TwoActionsDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "twoActionsTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: root.title
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: first
            objectName: "firstActionButton"
            text: root.firstActionText
            icon: root.firstActionIcon
            action: () => new Promise(done => root.model.runAction(root, root.firstActionCallback).then(done))
        }
        Item { width: 1; height: 12 }
        DropupActionButton {
            id: second
            objectName: "secondActionButton"
            accent: true
            text: root.secondActionText
            icon: root.secondActionIcon
            action: () => new Promise(done => root.model.runAction(root, root.secondActionCallback).then(done))
        }
    }
}
