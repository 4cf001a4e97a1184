import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// Reports another profile: a reason, details (needed for "Other") and
// "Report profile"; closes with "refresh" once the report was accepted.
Item {
    id: root

    property var profileJSON: ({})
    property ReportProfileDropupModel model: null

    readonly property alias reasonBox: reasons
    readonly property alias detailsField: details
    readonly property alias reportButton: send

    Component { id: ownModel; ReportProfileDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "ReportProfileDropupModel") ?? ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "reportTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Report " + (root.profileJSON && root.profileJSON.title ? String(root.profileJSON.title) : "")
        }
        Item { width: 1; height: 30 }
        ComboBox {
            id: reasons
            objectName: "reportReason"
            FFFocusRing {}
            width: parent.width
            height: 50
            model: root.model ? root.model.reasonLabels : []
            currentIndex: -1
            displayText: currentIndex < 0 ? "Select a reason" : currentText
        }
        Item { width: 1; height: 30 }
        TextArea {
            id: details
            objectName: "reportDetails"
            FFFocusRing {}
            width: parent.width
            height: 4 * 22 + 16
            wrapMode: TextEdit.Wrap
            placeholderText: "Please provide additional details about your report..."
            color: "white"
            placeholderTextColor: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
            background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: send
            objectName: "reportProfileButton"
            text: "Report profile"
            action: () => new Promise(done => root.model.report(root, root.profileJSON,
                                                                reasons.currentIndex < 0 ? "" : reasons.currentText,
                                                                details.text).then(done))
        }
    }
}
