import QtQuick
import Ondrix.Kit

// One row per option: a checkbox, then the option's label. The controller's
// value (a list of texts) is what shows checked; `changed(selected)` tells the
// screen of every change of it.
Column {
    id: root

    property var options: []
    property FormFieldController controller: null
    property var textStyle: FFTheme.bodyMedium()
    // Around each label: a number or an insets object.
    property var itemPadding: ({ "start": 10 })
    property color activeColor: FFTheme.primary
    property color checkColor: "white"
    property var checkboxBorderRadius: 2
    property color checkboxBorderColor: FFTheme.secondary
    // The screen had a selection before this group was built.
    property bool initialized: false

    signal changed(var selected)

    readonly property var selectedValues: logic.selectedValues
    readonly property var checkboxValues: logic.checkboxValues
    readonly property var paddingInsets: FFGeometry.insets(itemPadding)

    // As a tap on the box of the option at `index`.
    function toggle(index) { logic.setChecked(index, !logic.isChecked(index)) }

    FFCheckboxGroupController {
        id: logic
        options: root.options
        controller: root.controller
        initialized: root.initialized
        onChanged: (selected) => root.changed(selected)
    }

    Repeater {
        model: root.options

        Row {
            id: row
            required property int index
            required property string modelData
            readonly property bool checked: logic.selectedValues.indexOf(modelData) >= 0

            FFRoundedBox {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radii: root.checkboxBorderRadius
                color: row.checked ? root.activeColor : "transparent"
                borderColor: row.checked ? root.activeColor : root.checkboxBorderColor
                borderWidth: 2

                FFIcon {
                    anchors.centerIn: parent
                    visible: row.checked
                    name: "material-check"
                    size: 14
                    color: root.checkColor
                }

                FFTapArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onActivated: logic.setChecked(row.index, !row.checked)
                }
            }

            Item {
                width: label.implicitWidth + root.paddingInsets.horizontal
                height: label.implicitHeight + root.paddingInsets.vertical
                FFText {
                    id: label
                    x: root.paddingInsets.left
                    y: root.paddingInsets.top
                    style: root.textStyle
                    text: row.modelData
                }
            }
        }
    }
}
