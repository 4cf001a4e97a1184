import QtQuick
import QtQuick.Controls
import QtQuick.Window

// The yardstick of the start-up benchmark: a window with a label, as large
// as the client's window (nine tenths of the screen), so that the window's
// buffers weigh the same in both programs.
ApplicationWindow {
    width: Math.round(Screen.width * 0.9)
    height: Math.round(Screen.height * 0.9)
    visible: true
    title: "Hello"

    Label {
        anchors.centerIn: parent
        text: "Hello, world"
    }
}
