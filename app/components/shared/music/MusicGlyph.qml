import QtQuick
import Ondrix.Kit

// One icon of the kit's catalogue by name ("material-play-arrow"), at the
// music views' size and colour.
Text {
    property string name
    property real size: 16

    width: size
    height: size
    text: Icons.glyph(name)
    font.family: Icons.family(name)
    font.pixelSize: size
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
}
