import QtQuick
import QtQuick.Layouts
import Ondrix.Common
import Ondrix.Components
import Ondrix.Kit

// The "PREVIOUS" tile: the song before the playing one, picture first.
Item {
    id: root
    objectName: "previousSongTile"

    // The tile's song.
    property song item
    readonly property alias tile: tileModel

    implicitWidth: 160
    implicitHeight: column.implicitHeight

    SongTileModel { id: tileModel; song: root.item }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        width: parent.width
        spacing: 15
        Text {
            text: "PREVIOUS"
            font.family: "RocGrotesk"
            font.pixelSize: 9
            font.weight: 300
            color: "white"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            PlayerCircleArtwork {
                Layout.preferredWidth: 35
                Layout.preferredHeight: 35
                source: tileModel.artworkSource
                defaultSource: tileModel.defaultArtwork
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 5
                Text {
                    objectName: "tileTitle"
                    Layout.fillWidth: true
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
                    text: tileModel.artistName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: "RocGrotesk"
                    font.pixelSize: 10
                    font.weight: 300
                    color: FFTheme.tertiary
                }
            }
        }
    }
}
