import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The grid form of one listing: its visual above its title and subtitle,
// with badges, the now-playing bars and the offline mark. A tap plays a song
// or opens the item's page, a long press opens its action sheet.
// The listing is `listingJSON`, or row `index` of `listings`.
Item {
    id: root

    property var listingJSON: ({})
    property ListingsModel listings: null
    property int index: -1
    property ListingPageContext pageContext: null
    property bool refreshesPlaylists: false

    readonly property ListingCardModel model: cardModel
    readonly property bool large: GlobalConstants.isLargeScreen

    implicitWidth: GlobalConstants.standardListingCardWidth
    implicitHeight: cardModel.isFanFeed ? GlobalConstants.fanFeedListingCardParentWrapperHeight
                                        : GlobalConstants.standardListingCardParentWrapperHeight

    ListingCardModel {
        id: cardModel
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
        onActivated: cardModel.tap()
        onPressAndHold: cardModel.longPress()
    }

    NumberAnimation on opacity { from: 0; to: 1; duration: 1100; easing.type: Easing.InOutCirc }

    Item {
        id: visualArea
        objectName: "cardVisual"
        width: parent.width
        height: GlobalConstants.standardListingCardImageHeight
        // A video is cropped to the box; no layer, which the software
        // renderer would draw again on every frame the window paints.
        clip: cardModel.visualIsVideo

        ListingVisualBox {
            anchors.fill: parent
            model: cardModel
            radius: GlobalConstants.standardListingCardBorderRadius
        }

        // Made only for an item that has badges.
        Loader {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 6
            anchors.rightMargin: 6
            width: parent.width - 12
            active: cardModel.showBadges || cardModel.allEntitySongsDownloaded
            sourceComponent: ListingBadgesRow {
                id: badges
                // In the loader, in the visual, in the card; sized by the loader.
                readonly property ListingCardWidget card: badges.parent?.parent?.parent as ListingCardWidget
                model: (badges.card?.model !== undefined && badges.card?.model !== null) ? badges.card?.model : null
                alignRight: true
            }
        }

        // The marks below are made only while they show: a grid holds dozens
        // of cards, and few of them play.
        Loader {
            anchors.centerIn: parent
            active: cardModel.isPlaying
            sourceComponent: SongPlayIndicator {
                objectName: "nowPlayingIndicator"
                width: 40
                height: 15
            }
        }

        Loader {
            anchors.centerIn: parent
            active: cardModel.isStartingPlayback
            sourceComponent: FFSpinner { width: 20; height: 20 }
        }

        Loader {
            anchors.centerIn: parent
            active: cardModel.isVideoEntity
            sourceComponent: Rectangle {
                width: 36
                height: 36
                radius: 18
                color: FFTheme.playBadgeBackground
                MusicGlyph { anchors.centerIn: parent; name: "material-play-arrow"; size: 22 }
            }
        }
    }

    Column {
        id: texts
        anchors.top: visualArea.bottom
        anchors.topMargin: root.large ? 15 : 10
        width: parent.width
        spacing: 4

        Loader {
            width: parent.width
            active: cardModel.isFanFeed
            visible: active
            sourceComponent: Column {
                id: feed
                // In the loader, in the texts, in the card; sized by the loader.
                readonly property ListingCardWidget card: feed.parent?.parent?.parent as ListingCardWidget
                spacing: 2
                Marquee {
                    width: feed.width
                    height: 16
                    text: (feed.card?.model.fanFeedHeader !== undefined && feed.card?.model.fanFeedHeader !== null) ? feed.card?.model.fanFeedHeader : ""
                    gap: WindowMetrics.windowSize.width * 0.05
                    scrollDuration: 15000
                    startDelay: 1000
                    restartDelay: 5000
                    color: "white"
                    font.family: FFTheme.fontFamily
                    font.pixelSize: GlobalConstants.listingCardSubtitleFontSize
                }
                Text {
                    width: feed.width
                    text: (feed.card?.model.createdAt !== undefined && feed.card?.model.createdAt !== null) ? feed.card?.model.createdAt : ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: FFTheme.tertiary
                    font.family: FFTheme.fontFamily
                    font.pixelSize: GlobalConstants.listingCardSubtitleFontSize
                }
            }
        }

        Row {
            width: parent.width
            spacing: 4
            Text {
                objectName: "cardTitle"
                width: Math.min(implicitWidth, parent.width - (featured.visible ? featured.width + 4 : 0)
                                                            - (verified.visible ? verified.width + 4 : 0))
                text: cardModel.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.family: FFTheme.fontFamily
                font.pixelSize: GlobalConstants.listingCardTitleFontSize
            }
            MusicGlyph {
                id: featured
                visible: cardModel.showFeaturedMark
                name: "material-star"
                size: GlobalConstants.listingCardTitleIconDimensions
                color: FFTheme.goldenColor
            }
            Image {
                id: verified
                objectName: "verifiedMark"
                visible: cardModel.showVerifiedMark
                width: GlobalConstants.listingCardTitleIconDimensions
                height: GlobalConstants.listingCardTitleIconDimensions
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectFit
                source: visible ? "qrc:/ondrix/images/verified_icon.png" : ""
            }
        }

        Text {
            objectName: "cardSubtitle"
            width: parent.width
            text: cardModel.subtitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: GlobalConstants.listingCardSubtitleFontSize
        }
    }

}
