import QtQuick
import QtQuick.Layouts
import Ondrix.Common
import Ondrix.Components
import Ondrix.Kit

// The "UP NEXT" tile: the song after the playing one, aligned to the end,
// picture last.
Item {
    id: root
    objectName: "nextSongTile"

    // The tile's song.
    property song item
    readonly property alias tile: tileModel

    implicitWidth: 160
    implicitHeight: column.implicitHeight

    SongTileModel { id: tileModel; song: root.item }

    ColumnLayout {
        id: column
        anchors.right: parent.right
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
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 5
                Text {
                    objectName: "tileTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: tileModel.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: "RocGrotesk"
                    font.pixelSize: 11
                    font.weight: 300
                    color: "white"
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: tileModel.artistName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: "RocGrotesk"
                    font.pixelSize: 10
                    font.weight: 300
                    color: FFTheme.tertiary
                }
            }
            PlayerCircleArtwork {
                Layout.preferredWidth: 35
                Layout.preferredHeight: 35
                source: tileModel.artworkSource
                defaultSource: tileModel.defaultArtwork
            }
        }
    }
}
