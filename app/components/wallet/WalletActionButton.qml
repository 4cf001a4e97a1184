import QtQuick
import Ondrix.Kit

// One button of the wallet's action bar: a rounded icon box over its label.
FFTapArea {
    id: root

    property string label
    // A catalogue icon name (Icons).
    property string icon

    width: Math.max(60, caption.implicitWidth)
    height: 62
    ringRadius: 12

    Rectangle {
        id: box
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40; height: 40; radius: 12
        color: FFTheme.background19
        FFIcon { anchors.centerIn: parent; name: root.icon; color: "white"; size: 16 }
    }
    Text {
        id: caption
        anchors.top: box.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.label
        font.family: "RocGrotesk"; font.pixelSize: 12; color: "white"
    }
}
