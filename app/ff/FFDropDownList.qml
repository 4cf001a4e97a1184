import QtQuick
import Ondrix.Kit

// The rows of a drop-down's menu: one label a row, `labels` by option index,
// the model the option indexes shown. A tap on a row tells `chosen(index)`;
// the row the keyboard marks is outlined while the list has the focus.
ListView {
    id: list

    property real rowHeight: 48
    property var textStyle: FFTheme.bodyMedium()
    property var labels: []
    // Draws a row instead of its label: an item with `optionIndex` and `rowData`.
    property Component rowDelegate: null
    property var rowData: null
    property real rowSpacing: 0

    signal chosen(int index)

    delegate: Item {
        id: row
        required property int modelData
        readonly property FFDropDownList rows: row.ListView.view as FFDropDownList
        width: row.rows ? row.rows.width : 0
        height: !row.rows ? 0 : (row.rows.rowDelegate ? drawn.height + row.rows.rowSpacing : row.rows.rowHeight)

        Loader {
            id: drawn
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            active: !!row.rows?.rowDelegate
            sourceComponent: (row.rows?.rowDelegate !== undefined && row.rows?.rowDelegate !== null) ? row.rows?.rowDelegate : null
            onLoaded: {
                item.optionIndex = Qt.binding(() => row.modelData)
                item.rowData = Qt.binding(() => (row.rows?.rowData !== undefined && row.rows?.rowData !== null) ? row.rows?.rowData : null)
            }
        }
        FFText {
            visible: !drawn.active
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            style: (row.rows?.textStyle !== undefined && row.rows?.textStyle !== null) ? row.rows?.textStyle : FFTheme.bodyMedium()
            text: (row.rows?.labels[row.modelData] !== undefined && row.rows?.labels[row.modelData] !== null) ? row.rows?.labels[row.modelData] : ""
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.rows?.chosen(row.modelData)
        }
        // The marked option, while the keyboard is in the list.
        Rectangle {
            objectName: "dropDownMark"
            anchors.fill: parent
            anchors.margins: 2
            visible: row.ListView.isCurrentItem && row.ListView.view.activeFocus && FFKeyboard.focusVisible
            color: "transparent"
            border.width: 2
            border.color: FFTheme.primary
            radius: 4
        }
    }
}
