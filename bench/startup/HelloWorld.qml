import QtQuick
import QtQuick.Controls

// The yardstick of the start-up benchmark: a window with a label.
ApplicationWindow {
    width: 1280
    height: 720
    visible: true
    title: "Hello"

    Label {
        anchors.centerIn: parent
        text: "Hello, world"
    }
}
