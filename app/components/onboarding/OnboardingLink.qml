import QtQuick
import Ondrix.Kit

// A tappable text without hover, focus or splash colours.
FFText {
    id: root

    signal tapped()

    FFTapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: root.tapped()
    }
}
