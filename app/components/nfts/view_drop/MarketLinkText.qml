import QtQuick
import Ondrix.Kit

// A value that opens something when clicked, in the link colour.
Text {
    id: root

    signal activated()

    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    font.family: FFTheme.fontFamily
    font.pixelSize: 14
    color: FFTheme.textTurquoise

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
}
