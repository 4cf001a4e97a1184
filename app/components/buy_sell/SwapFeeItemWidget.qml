import QtQuick
import Ondrix.Kit

// One line of the swap summary: a title and its value at the right.
Item {
    id: root

    property string title
    property string value

    implicitWidth: 300
    implicitHeight: Math.max(titleText.implicitHeight, valueText.implicitHeight)

    Text {
        id: titleText
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.width / 2)
        elide: Text.ElideRight
        text: root.title
        color: FFTheme.secondaryText
        font.family: FFTheme.fontFamily; font.pixelSize: 13; font.weight: Font.Light
    }
    Text {
        id: valueText
        anchors.left: titleText.right
        anchors.leftMargin: 15
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        text: root.value
        color: FFTheme.tertiary
        font.family: FFTheme.fontFamily; font.pixelSize: 12; font.weight: Font.Light
    }
}
