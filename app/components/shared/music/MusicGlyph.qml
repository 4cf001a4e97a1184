import QtQuick

// One glyph of the Material icon font by its code point, for the music views
// (play 0xE037, pause 0xE034, download 0xE2C4, more 0xE5D4, ...).
Text {
    property int codePoint: 0
    property real size: 16

    width: size
    height: size
    text: codePoint > 0 ? String.fromCodePoint(codePoint) : ""
    font.family: "Material Icons"
    font.pixelSize: size
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
}
