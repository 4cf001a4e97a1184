import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components

// One search block of the discover filters sheet (location, genre or
// instrument): the label, an autocomplete field whose suggestions start with
// the text typed, a clear icon while it holds text, and the top chips.
Column {
    id: root

    property string label
    property TextEditingController controller: null
    property var chips: []
    property string selection
    property bool loading: false
    // What the field suggests for the text typed: the sheet sets it on `searched`.
    property var suggestions: []

    signal searched(string text)
    signal chosen(string value)
    signal chipTapped(string value)

    readonly property alias field: input

    spacing: 10

    Text {
        text: root.label
        color: "white"
        font.family: "RocGrotesk"
        font.pixelSize: 14
    }

    Rectangle {
        width: root.width
        height: 44
        radius: 12
        color: FFTheme.inputFieldBackground

        TextFormFieldWrapper {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 36

            FFAutocompleteField {
                id: complete
                options: root.suggestions
                maxHeight: 200
                elevation: 4
                onSelected: (option) => {
                    root.chosen(option)
                    input.focus = false
                }

                TextField {
                    id: input
                    FFFocusRing {}
                    objectName: "filterField"
                    Component.onCompleted: text = root.controller ? root.controller.text : ""
                    placeholderText: root.label
                    placeholderTextColor: FFTheme.secondaryText
                    color: FFTheme.primaryText
                    font.family: "RocGrotesk"
                    font.pixelSize: 14
                    background: null
                    verticalAlignment: TextInput.AlignVCenter
                    selectByMouse: true
                    onTextEdited: root.searched(input.text)
                }
            }
        }

        FFIcon {
            objectName: "filterFieldClear"
            visible: input.text.length > 0
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "ri-close-circle-fill"
            size: 18
            color: FFTheme.tertiary
            TapHandler {
                onTapped: {
                    HapticFeedback.lightImpact()
                    root.suggestions = []
                    input.text = ""
                    root.chosen("")
                }
            }
        }
    }

    // A setter of the sheet puts its value into the field.
    Connections {
        target: root.controller
        function onTextChanged() { input.text = root.controller.text }
    }

    Flow {
        width: root.width
        spacing: 8
        Repeater {
            model: root.chips
            delegate: TagItemWidget {
                id: chip
                required property string modelData
                name: modelData
                // The repeater puts the chips into the block's flow.
                selected: chip.modelData === (chip.parent?.parent as DiscoverFilterSearchBlock)?.selection
                showRemoveIcon: false
                onTap: (name) => root.chipTapped(name)
            }
        }
        FFSpinner {
            visible: root.loading
            width: 16
            height: 16
        }
    }
}
