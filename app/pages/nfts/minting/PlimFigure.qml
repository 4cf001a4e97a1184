import QtQuick
import Ondrix.Kit

// A figure whose PLIM sign is set in NotoSans and the rest in the kit's
// font; a figure without the sign is one text.
Row {
    id: figure

    property string text
    property color color: FFTheme.primaryText
    property real fontSize: 14
    readonly property int signAt: figure.text.indexOf("Ᵽ")

    FFText {
        visible: figure.signAt >= 0
        anchors.verticalCenter: parent.verticalCenter
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), "NotoSans", { "fontSize": figure.fontSize, "color": figure.color })
        text: figure.signAt >= 0 ? figure.text.substring(0, figure.signAt + 1) : ""
    }
    FFText {
        anchors.verticalCenter: parent.verticalCenter
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": figure.fontSize, "color": figure.color })
        text: figure.signAt >= 0 ? figure.text.substring(figure.signAt + 1) : figure.text
    }
}
