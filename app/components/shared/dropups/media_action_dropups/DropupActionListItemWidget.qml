import QtQuick
import Ondrix.Kit
import Ondrix.Components

// One row of an action sheet: the icon, the label and, while the action
// runs, a small ring. The whole line is the tap target; pointing at it
// changes nothing.
Item {
    id: root

    property string label
    // A glyph of the icon catalogue, drawn in the theme's text87 colour.
    property string iconName
    property real iconSize: 24
    // Awaited by the row; shows its own toasts.
    property var action: null

    readonly property bool busy: rowModel.busy
    readonly property alias labelText: labelItem

    width: parent ? parent.width : 300
    implicitHeight: 52

    DropupActionListItemModel { id: rowModel }

    Row {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Item {
            width: 26
            height: 26
            anchors.verticalCenter: parent.verticalCenter
            FFIcon {
                objectName: "rowIcon"
                anchors.centerIn: parent
                name: root.iconName
                size: root.iconSize
                color: FFTheme.text87
            }
        }
        FFText {
            id: labelItem
            objectName: "rowLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 26 - 14 - (ring.visible ? ring.width + 14 : 0))
            elide: Text.ElideRight
            maximumLineCount: 1
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 16 })
            text: root.label
        }
        FFSpinner {
            id: ring
            objectName: "rowBusyRing"
            visible: root.busy
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            strokeWidth: 2
            color: FFTheme.primaryText
        }
    }

    FFTapArea {
        objectName: "rowTapArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: rowModel.tap(root.action)
    }
}
