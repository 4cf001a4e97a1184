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

    signal chosen(int index)

    delegate: Item {
        id: row
        required property int modelData
        readonly property FFDropDownList rows: row.ListView.view as FFDropDownList
        width: row.rows ? row.rows.width : 0
        height: row.rows ? row.rows.rowHeight : 0

        FFText {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            style: row.rows?.textStyle ?? FFTheme.bodyMedium()
            text: row.rows?.labels[row.modelData] ?? ""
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
