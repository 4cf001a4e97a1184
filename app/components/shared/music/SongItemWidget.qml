pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One song in a list of songs: cover (or placeholder), title, artist, length
// and streams, badges, offline mark and now-playing bars; a tap plays it in
// its list, the menu (or a long press outside editable lists) opens its
// sheet; a swipe towards the start removes it where the list allows that.
// The song is `song`, or row `index` of `songs`.
Item {
    id: root

    property var song: ({})
    property ListingsModel songs: null
    property int index: -1
    property string contextType: ""
    property bool editable: false
    property bool compact: false
    property bool showPlayButton: false
    property bool showSongImage: true
    property bool showSongVideo: true
    property SongRowHolder holder: null
    // An editable list's reordering: after a long press the row drags this
    // item up and down; the list places it on dragEnded.
    property Item dragTarget: null
    readonly property bool dragging: tapArea.dragging
    signal dragStarted()
    signal dragEnded()
    // Guided-tour anchors: the leading element and the menu.
    readonly property Item firstTourAnchor: leading
    readonly property Item secondTourAnchor: menu

    readonly property SongItemModel model: songModel
    readonly property real fontSize: compact ? 13 : 14

    implicitWidth: 360
    implicitHeight: Math.max(songModel.showCover || songModel.showPlaceholder ? songModel.coverSize + 1 : 0,
                             texts.implicitHeight + (songModel.showCover ? 0 : 16))
                    + (songModel.isOwnSong && songModel.showCover ? 34 : 0)

    SongItemModel {
        id: songModel
        view: root
        song: root.songs ? ({}) : root.song
        songs: root.songs
        index: root.index
        contextType: root.contextType
        editable: root.editable
        compact: root.compact
        showSongImage: root.showSongImage
        showSongVideo: root.showSongVideo
        holder: root.holder
    }

    // Behind the row while it slides away.
    Rectangle {
        objectName: "swipeBackground"
        anchors.fill: parent
        visible: row.x < 0
        color: FFTheme.amountRed
        radius: 8
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            MusicGlyph { name: "material-delete"; size: 18 }
            Text {
                text: songModel.swipeText
                color: "white"
                font.family: FFTheme.fontFamily
                font.pixelSize: 13
            }
        }
    }

    Item {
        id: row
        width: root.width
        height: root.height

        Behavior on x { enabled: !tapArea.swiping; NumberAnimation { duration: 150 } }

        // A tap plays; a long press lifts the row in an editable list; a
        // drag towards the start, where the list allows it, swipes it away.
        FFTapArea {
            id: tapArea
            objectName: "songRowTapArea"
            property bool dragging: false
            // The press, in the row's own place (the row itself slides).
            property point pressAt
            property bool swiping: false
            // The press ended a swipe: it is no tap.
            property bool swiped: false
            // The press has moved past the drag distance once: a held row
            // goes the way that first movement took it.
            property bool moved: false
            anchors.fill: parent
            drag.target: tapArea.dragging ? root.dragTarget : null
            drag.axis: Drag.YAxis
            preventStealing: tapArea.swiping
            onActivated: {
                if (!tapArea.swiped)
                    songModel.tap()
            }
            onPressed: mouse => {
                tapArea.pressAt = tapArea.mapToItem(root, mouse.x, mouse.y)
                tapArea.swiping = false
                tapArea.swiped = false
                tapArea.moved = false
            }
            onPositionChanged: mouse => {
                const at = tapArea.mapToItem(root, mouse.x, mouse.y)
                const dx = at.x - tapArea.pressAt.x
                const dy = at.y - tapArea.pressAt.y
                const across = dx < -Qt.styleHints.startDragDistance && Math.abs(dx) > Math.abs(dy)
                const firstMove = !tapArea.moved
                        && Math.max(Math.abs(dx), Math.abs(dy)) > Qt.styleHints.startDragDistance
                if (firstMove)
                    tapArea.moved = true
                if (tapArea.dragging) {
                    // A row held still before the hand moves is lifted, yet
                    // a first movement towards the start is still a swipe:
                    // how long the press sat still does not tell the two apart.
                    if (!firstMove || !across || !songModel.canSwipe || tapArea.drag.active)
                        return
                    tapArea.dragging = false
                    root.dragEnded()
                }
                if (!songModel.canSwipe)
                    return
                if (!tapArea.swiping && across)
                    tapArea.swiping = true
                if (tapArea.swiping)
                    row.x = Math.max(-row.width, Math.min(0, dx))
            }
            onCanceled: {
                if (tapArea.swiping) {
                    tapArea.swiping = false
                    row.x = 0
                }
            }
            onPressAndHold: {
                if (tapArea.swiping)
                    return
                if (songModel.hasLongPress) {
                    songModel.openSongActions()
                } else if (root.dragTarget) {
                    HapticFeedback.lightImpact()
                    tapArea.dragging = true
                    root.dragStarted()
                }
            }
            onReleased: {
                if (tapArea.swiping) {
                    tapArea.swiping = false
                    tapArea.swiped = true
                    if (row.x < -row.width * 0.4) {
                        row.x = -row.width
                        songModel.swipeRemove()
                    } else {
                        row.x = 0
                    }
                    return
                }
                if (!tapArea.dragging)
                    return
                tapArea.dragging = false
                HapticFeedback.lightImpact()
                root.dragEnded()
            }
        }

        Item {
            id: leading
            objectName: "songLeading"
            y: songModel.showCover ? 0 : 8
            width: songModel.showCover || songModel.showPlaceholder ? songModel.coverSize : 0
            height: songModel.showCover || songModel.showPlaceholder ? songModel.coverSize + 1 : 0

            Rectangle {
                objectName: "songPlaceholderCover"
                anchors.fill: parent
                visible: songModel.showPlaceholder
                radius: songModel.coverRadius
                color: "transparent"
                border.color: FFTheme.primaryBackground
                border.width: 1
                ListingCardGradientBox {
                    anchors.fill: parent
                    anchors.margins: 1
                    gradientColor: songModel.gradient
                    radius: songModel.coverRadius
                }
            }

            Item {
                objectName: "songCover"
                anchors.fill: parent
                visible: songModel.showCover

                Image {
                    id: artwork
                    objectName: "songArtwork"
                    visible: songModel.showImage
                    width: parent.width
                    height: songModel.imageHeight
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: Math.max(1, Math.ceil(artwork.width * Screen.devicePixelRatio))
                    sourceSize.height: Math.max(1, Math.ceil(artwork.height * Screen.devicePixelRatio))
                    // The default artwork when there is none or it cannot be loaded.
                    property bool failed: false
                    source: artwork.failed || songModel.artworkUrl.length === 0
                            ? "qrc:/ondrix/images/default_music_listing.svg" : songModel.artworkUrl
                    onStatusChanged: if (artwork.status === Image.Error && !artwork.failed) artwork.failed = true
                    Connections {
                        target: songModel
                        function onSongChanged() { artwork.failed = false }
                    }
                }
                VisualItemPlaceholderWidget {
                    anchors.fill: artwork
                    visible: artwork.visible && artwork.status === Image.Loading
                    borderRadius: songModel.coverRadius
                }
                Loader {
                    y: songModel.showImage ? songModel.imageHeight : 0
                    width: parent.width
                    height: songModel.imageHeight
                    active: songModel.videoUrl.length > 0
                    sourceComponent: Item {
                        ListingInlineVideo {
                            anchors.fill: parent
                            source: songModel.videoUrl
                            paused: songModel.isVideoPaused
                        }
                        VisibilityDetector {
                            anchors.fill: parent
                            onVisibleFractionChanged: fraction => songModel.setVideoVisibleFraction(fraction)
                        }
                    }
                }

                SongPlayIndicator {
                    anchors.centerIn: parent
                    visible: songModel.isPlaying
                    width: root.compact ? 25 : 40
                    height: 15
                }
                Rectangle {
                    anchors.centerIn: parent
                    visible: root.showPlayButton && !songModel.isPlaying
                    width: 40
                    height: 40
                    radius: 20
                    color: FFTheme.playBadgeBackground
                    MusicGlyph {
                        anchors.centerIn: parent
                        visible: !songModel.playerLoading
                        name: "material-play-arrow"
                        size: 22
                    }
                    FFTapArea { anchors.fill: parent; onActivated: songModel.tap() }
                }
                FFSpinner {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    visible: songModel.isLoading
                }
                MusicGlyph {
                    objectName: "deleteCoverImage"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    visible: songModel.isOwnSong && songModel.showImage && !songModel.artworkIsPlaceholder
                    name: "material-delete"
                    size: 16
                    FFTapArea { anchors.fill: parent; onActivated: songModel.deleteCoverImage() }
                }
                MusicGlyph {
                    objectName: "deleteCoverVideo"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    visible: songModel.isOwnSong && songModel.videoUrl.length > 0
                    name: "material-delete"
                    size: 16
                    FFTapArea { anchors.fill: parent; onActivated: songModel.deleteCoverVideo() }
                }
            }

            Rectangle {
                objectName: "changeCoverPill"
                anchors.top: parent.bottom
                anchors.topMargin: 10
                anchors.horizontalCenter: parent.horizontalCenter
                visible: songModel.isOwnSong && songModel.showCover
                width: 60
                height: 24
                radius: 12
                color: FFTheme.background30
                Text {
                    anchors.centerIn: parent
                    text: "Change"
                    color: "white"
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 11
                }
                FFTapArea { anchors.fill: parent; onActivated: songModel.changeCover() }
            }
        }

        Column {
            id: texts
            x: leading.width > 0 ? leading.width + 15 : 0
            y: songModel.showCover ? 0 : 8
            width: trailing.x - x - 10
            spacing: root.compact ? 5 : 10

            Row {
                width: parent.width
                spacing: 6
                FFSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    visible: songModel.isLoading && !songModel.showCover
                }
                SongPlayIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: songModel.isPlaying && !songModel.showCover
                    width: 25
                    height: 12
                }
                Column {
                    width: parent.width - (edit.visible ? edit.width + 6 : 0)
                    spacing: 2
                    Text {
                        objectName: "songTitle"
                        width: parent.width
                        text: songModel.title
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "white"
                        font.family: FFTheme.fontFamily
                        font.pixelSize: root.fontSize
                    }
                    Text {
                        objectName: "songArtist"
                        visible: songModel.showArtist
                        // As wide as the name: the rest of the line is the row's (tap, swipe).
                        width: Math.min(implicitWidth, parent.width)
                        text: songModel.artistName
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: FFTheme.tertiary
                        font.family: FFTheme.fontFamily
                        font.pixelSize: root.fontSize - 2
                        FFTapArea { anchors.fill: parent; onActivated: songModel.openArtist() }
                    }
                }
                MusicGlyph {
                    id: edit
                    objectName: "editSongName"
                    visible: songModel.isOwnSong
                    name: "material-edit"
                    size: 16
                    FFTapArea { anchors.fill: parent; onActivated: songModel.editName() }
                }
            }

            Text {
                objectName: "songStats"
                width: parent.width
                text: songModel.lengthText + " · " + songModel.streamsText
                elide: Text.ElideRight
                color: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: root.fontSize - 2
            }

            Text {
                objectName: "songPrivate"
                visible: songModel.isOwnSong && songModel.isPrivate
                text: "Private"
                color: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: root.fontSize - 2
                FFTapArea { anchors.fill: parent; onActivated: songModel.showPrivateInfo() }
            }

            Row {
                visible: songModel.isOwnSong && songModel.isProcessing
                spacing: 8
                Text {
                    text: "Processing..."
                    color: "orange"
                    font.family: FFTheme.fontFamily
                    font.pixelSize: root.fontSize - 2
                }
                MusicGlyph {
                    name: "material-refresh"
                    size: 16
                    FFTapArea { anchors.fill: parent; onActivated: songModel.refreshProcessing() }
                }
                FFSpinner { width: 16; height: 16; visible: songModel.isRefreshing }
            }
        }

        Row {
            id: trailing
            anchors.right: parent.right
            y: songModel.showCover ? 0 : 8
            spacing: 10

            Column {
                visible: songModel.showBadges
                spacing: 2
                Text {
                    objectName: "songCollectibleLabel"
                    anchors.right: parent.right
                    visible: songModel.isCollectibleSong
                    text: "Collectible"
                    color: FFTheme.nFTSongText
                    font.family: FFTheme.fontFamily
                    font.pixelSize: root.compact ? 10 : 12
                    FFTapArea { anchors.fill: parent; onActivated: songModel.openCollectible() }
                }
                Text {
                    objectName: "songFreeLabel"
                    anchors.right: parent.right
                    visible: songModel.isFreeSong
                    text: songModel.freeLabel
                    color: songModel.freeLabelIsFree ? FFTheme.freeSongText : FFTheme.promotedSongText
                    font.family: FFTheme.fontFamily
                    font.pixelSize: root.compact ? 10 : 12
                }
            }
            MusicDownloadedIndicatorWidget {
                visible: songModel.isDownloaded
                size: root.compact ? 15 : 18
                iconSize: root.compact ? 7 : 9
            }
            MusicGlyph {
                id: menu
                objectName: "songMenu"
                name: "material-more-vert"
                size: root.compact ? 16 : 20
                FFTapArea { anchors.fill: parent; onActivated: songModel.openSongActions() }
            }
        }
    }
}
