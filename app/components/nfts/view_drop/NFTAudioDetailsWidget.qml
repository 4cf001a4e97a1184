pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Components

// The AUDIO section of a collectible: one song row per song.
Column {
    id: root

    property CollectibleSongsModel songs: null
    property bool mutedLine: false

    width: parent ? parent.width : implicitWidth
    spacing: 30

    TierSectionTitleWidget { width: root.width; title: "AUDIO"; iconName: "ion-ios-musical-notes"; mutedLine: root.mutedLine }

    Column {
        objectName: "audioRows"
        width: parent.width
        spacing: 10
        Repeater {
            model: root.songs
            delegate: SongItemWidget {
                required index
                width: parent ? parent.width : 0
                songs: root.songs
                showPlayButton: true
            }
        }
    }
}
