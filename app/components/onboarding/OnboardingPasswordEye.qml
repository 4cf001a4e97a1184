import QtQuick
import Ondrix.Kit

// The eye at the end of a password field: open while the text shows, struck
// out while it is hidden. Keyboard traversal skips it.
Item {
    id: root

    property bool shown: false
    property color color: FFTheme.mutedIcon
    signal toggled()

    width: 20
    height: 20

    Text {
        anchors.centerIn: parent
        text: Icons.glyph(root.shown ? "material-visibility" : "material-visibility-off")
        font.family: Icons.family("material-visibility")
        font.pixelSize: 20
        color: root.color
        textFormat: Text.PlainText
    }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -6
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled()
    }
}
