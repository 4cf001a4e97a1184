pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// The artist's genres or instruments: a search among the platform's names,
// the chosen ones as chips with a remove control, and "Save".
Item {
    id: root

    property string kind: "genres"
    property string value: ""
    property var profileJSON: ({})
    property var savedCallback: undefined
    property TagsEditDropupModel model: null

    readonly property alias searchField: search
    readonly property alias saveButton: save

    Component { id: ownModel; TagsEditDropupModel {} }
    Component.onCompleted: {
        if (!model)
            model = FFModels.providedModel(root, "TagsEditDropupModel") || ownModel.createObject(root)
        model.open(kind, value, profileJSON, savedCallback)
    }

    DropupSheetFrame {
        FFText {
            objectName: "tagsEditTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "color": "white" })
            text: root.model ? root.model.heading : ""
        }
        Item { width: 1; height: 24 }
        FFAutocompleteField {
            width: parent.width
            height: 50
            options: root.model ? root.model.suggestions : []
            onSelected: option => {
                root.model.add(option)
                search.text = ""
                // Off the field, but on in reading order: the next Tab
                // reaches the chips and "Save", not the sheet's close.
                afterSearch.forceActiveFocus()
            }
            TextField {
                id: search
                objectName: "tagsEditSearch"
                FFFocusRing {}
                horizontalAlignment: TextInput.AlignHCenter
                placeholderText: root.model ? root.model.hint : ""
                color: "white"
                placeholderTextColor: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                rightPadding: 40
                leftPadding: 40
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
                FFIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "ri-search-line"
                    size: 18
                    color: FFTheme.tertiary
                }
            }
        }
        // Holds the focus after a pick, just after the field in the focus chain.
        Item {
            id: afterSearch
            objectName: "tagsEditAfterSearch"
            width: 0
            height: 0
            // Not a stop of its own: Tab and Shift+Tab go on from here.
            Keys.onTabPressed: (event) => { afterSearch.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
            Keys.onBacktabPressed: (event) => { search.forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
        }
        Item { width: 1; height: 16 }
        TagChipFlow {
            objectName: "tagsEditChips"
            width: parent.width
            names: root.model ? root.model.selection : []
            chipNamePrefix: "tagsEditChip_"
            focusWhenEmpty: search
            onRemoveRequested: (index, name) => root.model.removeAt(index)
        }
        Item { width: 1; height: 30 }
        DropupActionButton {
            id: save
            objectName: "saveTagsButton"
            text: "Save"
            action: () => new Promise(done => root.model.save(root).then(done))
        }
    }
}
