import QtQuick
import Ondrix.Kit

// The heading of a section of the collectible details: an icon, the title in
// capitals and an underline (thin and muted with `mutedLine`).
Item {
    id: root

    property string title
    // A catalogue icon name (Icons).
    property string icon
    property bool mutedLine: false

    width: parent ? parent.width : implicitWidth
    implicitHeight: 34

    Row {
        spacing: 8
        anchors.verticalCenter: parent.verticalCenter
        Text {
            text: Icons.glyph(root.icon)
            font.family: Icons.family(root.icon)
            font.pixelSize: 18
            color: FFTheme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.title
            textFormat: Text.PlainText
            font.family: FFTheme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
            color: FFTheme.primaryText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.mutedLine ? 0.5 : 1
        color: root.mutedLine ? FFTheme.translucentWhite : FFTheme.primary
    }
}
