import QtQuick
import Ondrix.Kit
import Ondrix.Common

// The plain snack bar at the bottom of the window: the text of
// BottomSnackBar on a dark bar as wide as the window. The root places it
// over everything, filling the window; it takes no clicks.
Item {
    id: host

    Rectangle {
        id: bar
        objectName: "bottomSnackBar"
        visible: BottomSnackBar.visible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: label.implicitHeight + 28
        color: FFTheme.background30

        Text {
            id: label
            objectName: "bottomSnackBarText"
            x: 16
            width: bar.width - 32
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            text: BottomSnackBar.text
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 14
        }
    }
}
