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
    property TagsEditDropupModel model: null

    readonly property alias searchField: search
    readonly property alias saveButton: save

    Component { id: ownModel; TagsEditDropupModel {} }
    Component.onCompleted: {
        if (!model)
            model = FFModels.providedModel(root, "TagsEditDropupModel") ?? ownModel.createObject(root)
        model.open(kind, value, profileJSON)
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
            onSelected: option => { root.model.add(option); search.text = ""; search.focus = false }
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
                background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
            }
        }
        Item { width: 1; height: 16 }
        Flow {
            objectName: "tagsEditChips"
            width: parent.width
            spacing: 8
            Repeater {
                model: root.model ? root.model.selection : []
                delegate: Rectangle {
                    id: chip
                    required property string modelData
                    required property int index
                    objectName: "tagsEditChip_" + index
                    width: chipRow.implicitWidth + 20
                    height: 34
                    radius: 17
                    color: FFTheme.inputFieldBackground
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        FFText { anchors.verticalCenter: parent.verticalCenter; text: chip.modelData }
                        FFTapArea {
                            objectName: "tagsEditRemove_" + chip.index
                            width: 20; height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            onActivated: root.model.removeAt(chip.index)
                            FFIcon { anchors.centerIn: parent; name: "ri-close-line"; size: 16; color: FFTheme.text84 }
                        }
                    }
                }
            }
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
