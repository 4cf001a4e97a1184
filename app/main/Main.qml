import QtQuick

Rectangle {
    id: root
    color: "#101014"

    Text {
        anchors.centerIn: parent
        text: "Ondrix"
        color: "white"
        font.pixelSize: 32
    }
}
