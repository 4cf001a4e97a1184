import QtQuick
import Ondrix.Kit

// Text in one of the theme's styles (a base style passed through
// FFTheme.overrideStyle).
Text {
    id: root

    property var style: FFTheme.bodyMedium()

    font: style.font
    color: style.color
    lineHeightMode: Text.ProportionalHeight
    lineHeight: style.hasLineHeight ? style.lineHeight : 1.0
    textFormat: Text.PlainText
}
