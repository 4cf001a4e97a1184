pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// A picker of names from the platform's list (genres or instruments): a
// search whose matches drop down under it, the chosen names as removable
// chips, and "Save", which hands the list back. Given the form's own list
// (`target`) it edits that list in place.
Item {
    id: root

    property string title
    property string hint
    property string kind: "genres"
    property var selected: []
    property PickedNames target: null

    readonly property NamePickerModel model: picker
    readonly property alias searchField: search

    NamePickerModel { id: picker; view: root; kind: root.kind; selected: root.selected; target: root.target }

    DropupSheetFrame {
        FFText {
            objectName: "pickerTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: root.title
        }
        Item { width: 1; height: 12 }
        Item {
            width: parent.width
            height: 48
            Rectangle { anchors.fill: parent; radius: 24; color: FFTheme.inputFieldBackground }
            // Around the whole pill, not the text inside it.
            FFFocusRing { control: search; controlRadius: 24 }
            FFAutocompleteField {
                id: complete
                objectName: "pickerAutocomplete"
                anchors.fill: parent
                options: picker.options
                maxHeight: 200
                textAlign: Text.AlignHCenter
                textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "color": FFTheme.secondaryText })
                textHighlightStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontWeight": 700, "color": "white" })
                onSelected: option => {
                    picker.add(option)
                    search.text = ""
                    // Off the field, but on in reading order: the next Tab
                    // reaches the chips and "Save", not the sheet's close.
                    afterSearch.forceActiveFocus()
                }
                TextField {
                    id: search
                    objectName: "pickerSearchField"
                    leftPadding: 20
                    rightPadding: 40
                    horizontalAlignment: Text.AlignHCenter
                    placeholderText: root.hint
                    placeholderTextColor: FFTheme.tertiary
                    color: FFTheme.primaryText
                    font.family: FFTheme.fontFamily
                    background: null
                    onTextEdited: picker.query = text
                }
            }
            FFIcon { anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; name: "ri-search-line"; size: 20; color: FFTheme.tertiary }
            // Holds the focus after a pick, just after the field in the focus chain.
            Item {
                id: afterSearch
                objectName: "pickerAfterSearch"
                width: 0
                height: 0
                // Not a stop of its own: Tab and Shift+Tab go on from here.
                Keys.onTabPressed: (event) => { afterSearch.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
                Keys.onBacktabPressed: (event) => { search.forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
            }
        }
        Item { width: 1; height: 12 }
        TagChipFlow {
            objectName: "pickerChips"
            width: parent.width
            names: picker.selected
            chipNamePrefix: "pickerChip_"
            focusWhenEmpty: search
            onRemoveRequested: (index, name) => picker.remove(name)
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
