import QtQuick
import Ondrix.Kit

// A tappable text without hover, focus or splash colours.
FFText {
    id: root

    signal tapped()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
