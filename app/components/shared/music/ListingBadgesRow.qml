import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The badges of a listing, 5 apart on one 23-high line that scrolls sideways
// when it is wider than its space: "Collectible" (a tap opens the
// collectible), the stream badge, "Live", "Sale", then the offline mark.
Flickable {
    id: root

    property ListingRendererModel model: null
    // Right-aligned in a card, left-aligned in a tile.
    property bool alignRight: true

    readonly property bool shown: model !== null && (model.showBadges || model.allEntitySongsDownloaded)

    visible: shown
    height: 23
    contentWidth: row.width
    contentHeight: height
    interactive: contentWidth > width
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    component Badge: Rectangle {
        id: badge
        property string label
        signal tapped()
        height: 23
        width: badgeText.implicitWidth + 12
        radius: 6
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: badge.label
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 10
            font.weight: Font.Light
        }
        MouseArea {
            anchors.fill: parent
            onClicked: badge.tapped()
        }
    }

    Row {
        id: row
        x: root.alignRight ? Math.max(0, root.width - width) : 0
        height: root.height
        spacing: 5

        Badge {
            objectName: "collectibleBadge"
            visible: root.model && root.model.isCollectibleSong
            label: "Collectible"
            color: FFTheme.nFTSongBackground
            onTapped: root.model.openCollectible()
        }
        Badge {
            objectName: "streamBadge"
            visible: root.model && root.model.isFreeOrPromotedSong
            label: root.model ? root.model.streamBadgeLabel : ""
            color: root.model && root.model.streamBadgeIsFree ? FFTheme.freeSongBackground : FFTheme.promotedSongBackground
        }
        Badge {
            objectName: "liveBadge"
            visible: root.model && root.model.isLiveDrop
            label: "Live"
            color: FFTheme.freeSongBackground
        }
        Badge {
            objectName: "saleBadge"
            visible: root.model && root.model.isDropOnSale
            label: "Sale"
            color: FFTheme.freeSongBackground
        }
        MusicDownloadedIndicatorWidget {
            objectName: "offlineMark"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.model && root.model.allEntitySongsDownloaded
            size: 18
            iconSize: 8
        }
    }
}
