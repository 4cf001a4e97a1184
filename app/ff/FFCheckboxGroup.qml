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
            // The repeater puts each row into the group.
            readonly property FFCheckboxGroup group: row.parent as FFCheckboxGroup
            readonly property bool checked: row.group !== null && row.group.selectedValues.indexOf(row.modelData) >= 0

            FFRoundedBox {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radii: (row.group?.checkboxBorderRadius !== undefined && row.group?.checkboxBorderRadius !== null) ? row.group?.checkboxBorderRadius : 2
                color: row.checked ? row.group.activeColor : "transparent"
                borderColor: {
                    const shade = row.checked ? row.group?.activeColor : row.group?.checkboxBorderColor
                    return (shade !== undefined && shade !== null) ? shade : "transparent"
                }
                borderWidth: 2

                FFIcon {
                    anchors.centerIn: parent
                    visible: row.checked
                    name: "material-check"
                    size: 14
                    color: (row.group?.checkColor !== undefined && row.group?.checkColor !== null) ? row.group?.checkColor : "white"
                }

                FFTapArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onActivated: row.group?.toggle(row.index)
                }
            }

            Item {
                width: label.implicitWidth + ((row.group?.paddingInsets.horizontal !== undefined && row.group?.paddingInsets.horizontal !== null) ? row.group?.paddingInsets.horizontal : 0)
                height: label.implicitHeight + ((row.group?.paddingInsets.vertical !== undefined && row.group?.paddingInsets.vertical !== null) ? row.group?.paddingInsets.vertical : 0)
                FFText {
                    id: label
                    x: (row.group?.paddingInsets.left !== undefined && row.group?.paddingInsets.left !== null) ? row.group?.paddingInsets.left : 0
                    y: (row.group?.paddingInsets.top !== undefined && row.group?.paddingInsets.top !== null) ? row.group?.paddingInsets.top : 0
                    style: (row.group?.textStyle !== undefined && row.group?.textStyle !== null) ? row.group?.textStyle : FFTheme.bodyMedium()
                    text: row.modelData
                }
            }
        }
    }
}
