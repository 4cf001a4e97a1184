pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Ticks specializations in the platform's fixed list; "Save" hands back the
// titles and values chosen. Given the form's lists (`target`) it ticks in them.
Item {
    id: root

    property var selectedTitles: []
    property var selectedValues: []
    // The form's own lists, edited in place; none: the picker's own.
    property PickedSpecializations target: null

    readonly property SpecializationPickerModel model: picker

    SpecializationPickerModel {
        id: picker
        view: root
        selectedTitles: root.selectedTitles
        selectedValues: root.selectedValues
        target: root.target
    }

    DropupSheetFrame {
        FFText {
            objectName: "pickerTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Select Your Specializations"
        }
        Item { width: 1; height: 12 }
        Repeater {
            model: picker.rows
            delegate: Rectangle {
                id: row
                required property specializationRow modelData
                objectName: "specializationRow"
                width: parent ? parent.width : 0
                height: 48
                radius: 24
                color: FFTheme.inputFieldBackground
                border.width: row.modelData.chosen ? 1 : 0
                border.color: FFTheme.tertiary
                FFText { anchors.verticalCenter: parent.verticalCenter; x: 20; text: row.modelData.title; color: "white" }
                FFIcon {
                    visible: row.modelData.chosen
                    anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
                    name: "material-check-circle"; size: 20; color: "white"
                }
                FFTapArea { anchors.fill: parent; ringRadius: 24; onActivated: picker.toggle(row.modelData.value) }
            }
        }
        Item { width: 1; height: 16 }
        DropupActionButton {
            objectName: "pickerSaveButton"
            accent: true
            text: "Save"
            action: () => DropupUtils.pop(picker.result())
        }
    }
}
