import QtQuick
import QtQuick.Layouts

// The "UP NEXT" tile when nothing follows.
Item {
    id: root
    objectName: "noNextSongTile"

    implicitWidth: 160
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 15
        Text {
            Layout.alignment: Qt.AlignRight
            text: "UP NEXT"
            font.family: "RocGrotesk"
            font.pixelSize: 9
            font.weight: 300
            color: "white"
        }
        Text {
            objectName: "tileTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: "No upcoming song"
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: "RocGrotesk"
            font.pixelSize: 11
            font.weight: 300
            color: "white"
        }
    }
}
