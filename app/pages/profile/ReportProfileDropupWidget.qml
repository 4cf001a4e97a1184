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
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "ReportProfileDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "reportTitle"
            width: parent.width
            height: 30
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // Shrinks to fit a long name on its line.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Report " + (root.profileJSON && root.profileJSON.title ? String(root.profileJSON.title) : "")
        }
        Item { width: 1; height: 30 }
        FFDropDown {
            id: reasons
            objectName: "reportReason"
            width: parent.width
            height: 50
            options: root.model ? root.model.reasonLabels : []
            hintText: "Select a reason"
            borderRadius: 12
            isSearchable: false
            textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": "white" })
            icon: Component { FFIcon { name: "ri-arrow-down-s-line"; size: 22; color: FFTheme.tertiary } }
            controller: FormFieldController { id: chosen }
        }
        Item { width: 1; height: 30 }
        TextFormFieldWrapper {
            width: parent.width
            height: 4 * 22 + 16
            TextArea {
                id: details
                objectName: "reportDetails"
                FFFocusRing {}
                wrapMode: TextEdit.Wrap
                placeholderText: "Please provide additional details about your report..."
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
            }
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: send
            objectName: "reportProfileButton"
            text: "Report profile"
            action: () => new Promise(done => root.model.report(root, root.profileJSON,
                                                                chosen.value === null || chosen.value === undefined ? "" : String(chosen.value),
                                                                details.text).then(done))
        }
    }
}
