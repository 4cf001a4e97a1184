import QtQuick
import Ondrix.Kit

// One glyph of the bundled icon fonts, by catalogue name ("ri-arrow-left-line").
Text {
    id: root

    property string name
    property real size: 24

    text: Icons.glyph(name)
    font.family: Icons.family(name)
    font.pixelSize: size
    color: FFTheme.primaryText
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
}
