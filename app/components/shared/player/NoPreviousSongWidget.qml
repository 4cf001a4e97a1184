import QtQuick
import QtQuick.Layouts

// The "PREVIOUS" tile at the first song of the queue.
Item {
    id: root
    objectName: "noPreviousSongTile"

    implicitWidth: 160
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 15
        Text {
            text: "PREVIOUS"
            font.family: "RocGrotesk"
            font.pixelSize: 9
            font.weight: 300
            color: "white"
        }
        Text {
            objectName: "tileTitle"
            Layout.fillWidth: true
            text: "No previous song"
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: "RocGrotesk"
            font.pixelSize: 11
            font.weight: 300
            color: "white"
        }
    }
}
