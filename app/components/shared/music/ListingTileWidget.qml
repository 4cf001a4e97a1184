import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The list form of one listing: a 70 by 70 visual and the item's texts
// beside it, with the card's badges, bars, taps and long press (a tile opens
// every video as a video).
// The listing is `listingJSON`, or row `index` of `listings`.
Item {
    id: root

    property var listingJSON: ({})
    property ListingsModel listings: null
    property int index: -1
    property ListingPageContext pageContext: null
    property bool refreshesPlaylists: false

    readonly property ListingTileModel model: tileModel
    readonly property real coverSize: 70

    implicitWidth: 320
    implicitHeight: Math.max(coverSize, column.implicitHeight)

    ListingTileModel {
        id: tileModel
        view: root
        listing: root.listings ? ({}) : root.listingJSON
        listings: root.listings
        index: root.index
        pageContext: root.pageContext
        refreshesPlaylists: root.refreshesPlaylists
    }

    // Below the badges, which take their own taps.
    FFTapArea {
        anchors.fill: parent
        onActivated: tileModel.tap()
        onPressAndHold: tileModel.longPress()
    }

    NumberAnimation on opacity { from: 0; to: 1; duration: 1100; easing.type: Easing.InOutCirc }

    Item {
        id: cover
        objectName: "tileVisual"
        width: root.coverSize
        height: root.coverSize

        ListingVisualBox {
            anchors.fill: parent
            model: tileModel
            radius: 12
        }

        // The marks below are made only while they show: a grid holds dozens
        // of cards, and few of them play.
        Loader {
            anchors.centerIn: parent
            active: tileModel.isPlaying
            sourceComponent: SongPlayIndicator {
                objectName: "nowPlayingIndicator"
                width: 40
                height: 15
            }
        }

        Loader {
            anchors.centerIn: parent
            active: tileModel.isStartingPlayback
            sourceComponent: FFSpinner { width: 20; height: 20 }
        }

        Loader {
            anchors.centerIn: parent
            active: tileModel.isVideoEntity
            sourceComponent: Rectangle {
                width: 30
                height: 30
                radius: 15
                color: FFTheme.playBadgeBackground
                MusicGlyph { anchors.centerIn: parent; name: "material-play-arrow"; size: 18 }
            }
        }
    }

    Column {
        id: column
        x: cover.width + 15
        width: root.width - x
        spacing: 4

        Loader {
            width: parent.width
            active: tileModel.isFanFeed
            visible: active
            sourceComponent: Marquee {
                id: feedHeader
                // In the loader, in the column, in the tile; sized by the loader.
                readonly property ListingTileWidget tile: feedHeader.parent?.parent?.parent as ListingTileWidget
                height: 16
                text: (feedHeader.tile?.model.fanFeedHeader !== undefined && feedHeader.tile?.model.fanFeedHeader !== null) ? feedHeader.tile?.model.fanFeedHeader : ""
                gap: WindowMetrics.windowSize.width * 0.15
                scrollDuration: 15000
                startDelay: 1000
                restartDelay: 5000
                color: "white"
                font.family: FFTheme.fontFamily
                font.pixelSize: 12
            }
        }

        Row {
            width: parent.width
            spacing: 4
            Text {
                objectName: "tileTitle"
                width: Math.min(implicitWidth, parent.width - (featured.visible ? featured.width + 4 : 0)
                                                            - (verified.visible ? verified.width + 4 : 0))
                text: tileModel.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.family: FFTheme.fontFamily
                font.pixelSize: 14
            }
            MusicGlyph {
                id: featured
                visible: tileModel.showFeaturedMark
                name: "material-star"
                size: 14
                color: FFTheme.goldenColor
            }
            Image {
                id: verified
                objectName: "verifiedMark"
                visible: tileModel.showVerifiedMark
                width: 14
                height: 14
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectFit
                source: visible ? "qrc:/ondrix/images/verified_icon.png" : ""
            }
        }

        Text {
            objectName: "tileSubtitle"
            width: parent.width
            text: tileModel.subtitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: FFTheme.secondaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
        }

        // Made only for an item that has badges.
        Loader {
            width: parent.width
            active: tileModel.showBadges || tileModel.allEntitySongsDownloaded
            visible: active
            sourceComponent: ListingBadgesRow {
                id: badges
                // In the loader, in the column, in the tile; sized by the loader.
                readonly property ListingTileWidget tile: badges.parent?.parent?.parent as ListingTileWidget
                model: (badges.tile?.model !== undefined && badges.tile?.model !== null) ? badges.tile?.model : null
                alignRight: false
            }
        }

        Text {
            visible: tileModel.isFanFeed
            width: parent.width
            horizontalAlignment: GlobalConstants.isLargeScreen || GlobalConstants.isTablet ? Text.AlignRight : Text.AlignLeft
            text: tileModel.createdAt
            elide: Text.ElideRight
            maximumLineCount: 1
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 11
        }
    }
}
