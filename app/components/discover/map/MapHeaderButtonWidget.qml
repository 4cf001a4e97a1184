import QtQuick
import Ondrix.Kit

// An icon in a circle above its word, as the home map's header shows them.
Item {
    id: root

    property string icon
    property string label

    signal clicked()

    implicitWidth: Math.max(circle.width, word.implicitWidth)
    implicitHeight: circle.height + 2 + word.implicitHeight

    Rectangle {
        id: circle
        anchors.horizontalCenter: parent.horizontalCenter
        width: 36
        height: 36
        radius: 18
        color: FFTheme.background1B
        FFIcon {
            anchors.centerIn: parent
            name: root.icon
            size: 18
        }
    }
    Text {
        id: word
        anchors.top: circle.bottom
        anchors.topMargin: 2
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.label
        color: FFTheme.primaryText
        font.family: "RocGrotesk"
        font.pixelSize: 11
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
