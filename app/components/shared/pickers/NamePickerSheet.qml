pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// A picker of names from the platform's list (genres or instruments): a
// search that offers matching names, the chosen ones as removable chips,
// and "Save", which hands the list back.
Item {
    id: root

    property string title
    property string hint
    property string kind: "genres"
    property var selected: []

    NamePickerModel { id: picker; view: root; kind: root.kind; selected: root.selected }

    DropupSheetFrame {
        FFText {
            objectName: "pickerTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: root.title
        }
        Item { width: 1; height: 12 }
        Rectangle {
            width: parent.width
            height: 48
            radius: 24
            color: FFTheme.inputFieldBackground
            // Around the whole pill, not the text inside it.
            FFFocusRing { control: search; controlRadius: 24 }
            TextField {
                id: search
                objectName: "pickerSearchField"
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 40
                horizontalAlignment: Text.AlignHCenter
                placeholderText: root.hint
                placeholderTextColor: FFTheme.tertiary
                color: FFTheme.primaryText
                font.family: FFTheme.fontFamily
                background: null
                text: picker.query
                onTextEdited: picker.query = text
                onAccepted: if (picker.options.length > 0) { picker.add(picker.options[0]); focus = false }
            }
            FFIcon { anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; name: "ri-search-line"; size: 20; color: FFTheme.tertiary }
        }
        Column {
            width: parent.width
            Repeater {
                model: picker.options
                delegate: Item {
                    id: option
                    required property string modelData
                    objectName: "pickerOption"
                    width: parent ? parent.width : 0
                    height: 36
                    FFText { anchors.verticalCenter: parent.verticalCenter; x: 16; text: option.modelData; color: "white" }
                    FFTapArea { anchors.fill: parent; ringRadius: 8; onActivated: { search.focus = false; picker.add(option.modelData) } }
                }
            }
        }
        Item { width: 1; height: 12 }
        Flow {
            objectName: "pickerChips"
            width: parent.width
            spacing: 8
            Repeater {
                model: picker.selected
                delegate: Rectangle {
                    id: chip
                    required property string modelData
                    objectName: "pickerChip"
                    width: chipRow.implicitWidth + 24
                    height: 34
                    radius: 17
                    color: FFTheme.inputFieldBackground
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        FFText { anchors.verticalCenter: parent.verticalCenter; text: chip.modelData; color: "white" }
                        FFIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "ri-close-line"; size: 16; color: "white"
                            FFTapArea { objectName: "pickerChipRemove"; anchors.fill: parent; onActivated: picker.remove(chip.modelData) }
                        }
                    }
                }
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
