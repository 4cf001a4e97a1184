import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Shared

// The page of one playlist: title and owner line in the bar, the cover,
// track count and length, offline download, the listener's actions and the
// songs; for its owner also rename, privacy, delete, cover change, the song
// order by dragging, removal by swiping and a one-time tour. The bar is the
// pinned part of the list's header: the details below it scroll away under
// it, and the songs after them.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.playlistView
    // Route parameters.
    property var playlistId: null
    property var playlistJSON: null
    property string appLinking_playlistKeyword: ""
    property string appLinking_playlistCreatorKeyword: ""

    readonly property PlaylistViewScreenModel model: screenModel
    readonly property ListView songList: list
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding
    readonly property bool large: GlobalConstants.isLargeScreen

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: false
    onTap: unfocusNode.forceActiveFocus()

    PlaylistViewScreenModel {
        id: screenModel
        view: page
        routePlaylistId: page.playlistId
        routePlaylistJSON: (page.playlistJSON !== undefined && page.playlistJSON !== null) ? page.playlistJSON : null
        appLinkingPlaylistKeyword: page.appLinking_playlistKeyword
        appLinkingPlaylistCreatorKeyword: page.appLinking_playlistCreatorKeyword
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    component RoundAction: Item {
        id: action
        property string iconName
        signal tapped()
        width: 28
        height: 28
        MusicGlyph { anchors.centerIn: parent; name: action.iconName; size: 24 }
        FFTapArea { anchors.fill: parent; onActivated: action.tapped() }
    }

    PlaylistSongList {
        id: list
        objectName: "playlistSongList"
        screen: screenModel
        onCoverViewRequested: GalleryViewerIntents.openImage(screenModel.coverImageUrl)
        onCoverChangeRequested: screenModel.changeCover()
        anchors.fill: parent
        // The rows' side padding; the header spans the whole width.
        leftMargin: page.sidePadding
        rightMargin: page.sidePadding
        clip: true
        spacing: 10
        boundsBehavior: Flickable.StopAtBounds
        model: screenModel.songs
        // A held row's delegate stays made however far the page scrolls.
        cacheBuffer: rowDragging ? Math.max(320, contentHeight) : 320

        // The bar pinned at the top; below it the details, on the page's
        // background, 66 from the top, which scroll away under the bar.
        // The sliver sits in the list's content item, the content item in the
        // list; its layers sit in their loaders in the sliver's header.
        header: PinnedHeaderSliver {
            id: sliver
            view: (sliver.parent ? sliver.parent.parent : null) as Flickable
            pinnedBar: Component {
                PlaylistAppBar {
                    id: bar
                    readonly property PlaylistSongList list:
                        (((bar.parent?.parent?.parent as PinnedHeaderSliver)?.view !== undefined && (bar.parent?.parent?.parent as PinnedHeaderSliver)?.view !== null) ? (bar.parent?.parent?.parent as PinnedHeaderSliver)?.view : null) as PlaylistSongList
                    objectName: "playlistAppBar"
                    screen: (bar.list?.screen !== undefined && bar.list?.screen !== null) ? bar.list?.screen : null
                    title: (bar.screen?.title !== undefined && bar.screen?.title !== null) ? bar.screen?.title : ""
                    subtitle: (bar.screen?.subtitleText !== undefined && bar.screen?.subtitleText !== null) ? bar.screen?.subtitleText : ""
                    actionWidget: Component {
                        Item {
                            id: barActions
                            // Handed down by the bar.
                            property PlaylistViewScreenModel screen: null
                            readonly property bool own: (barActions.screen?.isOwnPlaylist !== undefined && barActions.screen?.isOwnPlaylist !== null) ? barActions.screen?.isOwnPlaylist : false
                            implicitWidth: ownerActions.visible ? ownerActions.implicitWidth : 24
                            implicitHeight: GlobalConstants.appBarHeightWithAllowance / 2
                            MusicGlyph {
                                visible: !barActions.own
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                name: "material-playlist-play"
                                size: 22
                                color: FFTheme.tertiary
                            }
                            Row {
                                id: ownerActions
                                visible: barActions.own
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                spacing: 10
                                Item {
                                    objectName: "editNameLink"
                                    width: editRow.implicitWidth
                                    height: editRow.implicitHeight
                                    Row {
                                        id: editRow
                                        spacing: 8
                                        Text {
                                            text: "Edit name"
                                            color: FFTheme.tertiary
                                            font.family: FFTheme.fontFamily
                                            font.pixelSize: 12
                                        }
                                        MusicGlyph { name: "material-edit"; size: 14; color: FFTheme.tertiary }
                                    }
                                    FFTapArea {
                                        anchors.fill: parent
                                        onActivated: barActions.screen?.editName()
                                    }
                                }
                                MusicGlyph {
                                    objectName: "privacyLock"
                                    name: barActions.screen?.isPlaylistPrivate ? "material-lock" : "material-lock-open"
                                    size: 18
                                    // Disabled until the real state is known.
                                    opacity: barActions.screen?.privacyKnown ? 1 : 0.35
                                    FFTapArea {
                                        anchors.fill: parent
                                        enabled: (barActions.screen?.privacyKnown !== undefined && barActions.screen?.privacyKnown !== null) ? barActions.screen?.privacyKnown : false
                                        onActivated: barActions.screen?.askTogglePrivacy()
                                    }
                                }
                            }
                        }
                    }
                }
            }
            fullHeader: Component {
                Rectangle {
                    id: full
                    readonly property PlaylistSongList list:
                        (((full.parent?.parent?.parent as PinnedHeaderSliver)?.view !== undefined && (full.parent?.parent?.parent as PinnedHeaderSliver)?.view !== null) ? (full.parent?.parent?.parent as PinnedHeaderSliver)?.view : null) as PlaylistSongList
                    objectName: "playlistFullHeader"
                    color: FFTheme.primaryBackground
                    implicitHeight: header.y + header.implicitHeight
                    Column {
                        id: header
                        readonly property PlaylistSongList view: full.list
                        readonly property PlaylistViewScreenModel screen: (full.list?.screen !== undefined && full.list?.screen !== null) ? full.list?.screen : null
                        readonly property bool own: (header.screen?.isOwnPlaylist !== undefined && header.screen?.isOwnPlaylist !== null) ? header.screen?.isOwnPlaylist : false
                        x: GlobalConstants.pageLeftRightPadding
                        y: 66
                        width: parent.width - 2 * x
                        spacing: 20
                        // The songs' gap above them.
                        bottomPadding: 20

                        Row {
                            id: details
                            objectName: "playlistDetails"
                            width: parent.width
                            spacing: 15

                            Column {
                                spacing: 10
                                Item {
                                    id: cover
                                    objectName: "playlistCover"
                                    width: 150
                                    height: 150
                                    Image {
                                        id: coverImage
                                        anchors.fill: parent
                                        asynchronous: true
                                        fillMode: Image.PreserveAspectCrop
                                        sourceSize.width: 300
                                        sourceSize.height: 300
                                        property bool failed: false
                                        source: header.screen?.coverIsImage && !failed
                                                ? header.screen.coverImageUrl : "qrc:/ondrix/images/default_music_listing.svg"
                                        onStatusChanged: if (status === Image.Error && !failed) failed = true
                                        Connections {
                                            target: header.screen
                                            function onPlaylistChanged() { coverImage.failed = false }
                                        }
                                    }
                                    VisualItemPlaceholderWidget {
                                        anchors.fill: parent
                                        borderRadius: 20
                                        visible: coverImage.status === Image.Loading
                                    }
                                    FFSpinner {
                                        anchors.centerIn: parent
                                        width: 20
                                        height: 20
                                        visible: (header.screen?.isUploadingCover !== undefined && header.screen?.isUploadingCover !== null) ? header.screen?.isUploadingCover : false
                                    }
                                    FFTapArea {
                                        anchors.fill: parent
                                        onActivated: {
                                            if (!header.screen?.canOpenCoverViewer())
                                                return
                                            HapticFeedback.lightImpact()
                                            header.view.coverViewRequested()
                                        }
                                    }
                                }
                                Rectangle {
                                    objectName: "changeCoverButton"
                                    visible: header.own
                                    width: 150
                                    height: 32
                                    radius: 16
                                    color: FFTheme.background30
                                    Text {
                                        anchors.centerIn: parent
                                        text: "Change Cover"
                                        color: "white"
                                        font.family: FFTheme.fontFamily
                                        font.pixelSize: 12
                                    }
                                    FFTapArea {
                                        anchors.fill: parent
                                        onActivated: {
                                            HapticFeedback.lightImpact()
                                            header.view?.coverChangeRequested()
                                        }
                                    }
                                }
                            }

                            Column {
                                width: details.width - 150 - details.spacing
                                spacing: 20

                                // Half the window wide, its items at the left on
                                // large windows and at the right on narrow ones.
                                Item {
                                    width: Math.min(parent.width, WindowMetrics.windowSize.width / 2)
                                    height: countRow.implicitHeight
                                    Row {
                                        id: countRow
                                        anchors.left: GlobalConstants.isLargeScreen ? parent.left : undefined
                                        anchors.right: GlobalConstants.isLargeScreen ? undefined : parent.right
                                        spacing: 10
                                        Text {
                                            objectName: "playlistCountText"
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: (header.screen?.countText !== undefined && header.screen?.countText !== null) ? header.screen?.countText : ""
                                            color: FFTheme.tertiary
                                            font.family: FFTheme.fontFamily
                                            font.pixelSize: 12
                                            font.weight: Font.Light
                                        }
                                        PlaylistDownloadLoader {
                                            screen: header.screen
                                            active: (header.screen?.hasPlaylist !== undefined && header.screen?.hasPlaylist !== null) ? header.screen?.hasPlaylist : false
                                            sourceComponent: EntitySongsDownloadButtonWidget {
                                                id: download
                                                readonly property PlaylistViewScreenModel screen:
                                                    ((download.parent as PlaylistDownloadLoader)?.screen !== undefined && (download.parent as PlaylistDownloadLoader)?.screen !== null) ? (download.parent as PlaylistDownloadLoader)?.screen : null
                                                entityType: "playlist"
                                                entityId: (download.screen?.playlistId !== undefined && download.screen?.playlistId !== null) ? download.screen?.playlistId : null
                                                entityJSON: (download.screen?.playlist !== undefined && download.screen?.playlist !== null) ? download.screen?.playlist : ({})
                                                size: 28
                                                ringWidth: 3
                                                iconSize: 13
                                            }
                                        }
                                    }
                                }

                                Row {
                                    objectName: "playlistActions"
                                    visible: (header.screen?.hasPlaylist !== undefined && header.screen?.hasPlaylist !== null) ? header.screen?.hasPlaylist : false
                                    spacing: 15

                                    Item {
                                        objectName: "playlistPlayButton"
                                        width: 50
                                        height: 50
                                        Rectangle {
                                            anchors.fill: parent
                                            radius: 25
                                            color: "transparent"
                                            border.color: "white"
                                            border.width: 1.5
                                        }
                                        FFSpinner { anchors.centerIn: parent; width: 15; height: 15; visible: (header.screen?.isPlayLoading !== undefined && header.screen?.isPlayLoading !== null) ? header.screen?.isPlayLoading : false }
                                        MusicGlyph {
                                            anchors.centerIn: parent
                                            visible: !((header.screen?.isPlayLoading !== undefined && header.screen?.isPlayLoading !== null) ? header.screen?.isPlayLoading : false)
                                            name: header.screen?.playButtonShowsPause ? "material-pause" : "material-play-arrow"
                                            size: 26
                                        }
                                        FFTapArea { anchors.fill: parent; onActivated: header.screen?.play() }
                                    }
                                    RoundAction {
                                        objectName: "likeButton"
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: !((header.screen?.isLiking !== undefined && header.screen?.isLiking !== null) ? header.screen?.isLiking : false)
                                        iconName: header.screen?.isLiked ? "material-favorite" : "material-favorite-border"
                                        onTapped: header.screen?.likePlaylist()
                                    }
                                    FFSpinner {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 15; height: 15; strokeWidth: 2
                                        visible: (header.screen?.isLiking !== undefined && header.screen?.isLiking !== null) ? header.screen?.isLiking : false
                                    }
                                    RoundAction {
                                        objectName: "saveToPlaylistButton"
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: !((header.screen?.isSavingToPlaylist !== undefined && header.screen?.isSavingToPlaylist !== null) ? header.screen?.isSavingToPlaylist : false)
                                        iconName: "material-playlist-add"
                                        onTapped: header.screen?.savePlaylistSongsToPlaylist()
                                    }
                                    FFSpinner {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 15; height: 15; strokeWidth: 2
                                        visible: ((header.screen?.isUpdatingPlayQueue !== undefined && header.screen?.isUpdatingPlayQueue !== null) ? header.screen?.isUpdatingPlayQueue : false) || ((header.screen?.isSavingToPlaylist !== undefined && header.screen?.isSavingToPlaylist !== null) ? header.screen?.isSavingToPlaylist : false)
                                    }
                                    RoundAction {
                                        objectName: "playQueueButton"
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: !((header.screen?.isUpdatingPlayQueue !== undefined && header.screen?.isUpdatingPlayQueue !== null) ? header.screen?.isUpdatingPlayQueue : false)
                                        iconName: header.screen?.allSongsInPlayQueue ? "material-playlist-add-check" : "material-queue-music"
                                        onTapped: header.screen?.togglePlayQueue()
                                    }
                                    RoundAction {
                                        objectName: "shareButton"
                                        anchors.verticalCenter: parent.verticalCenter
                                        iconName: "material-share"
                                        onTapped: header.screen?.share()
                                    }
                                    Rectangle {
                                        objectName: "deletePlaylistButton"
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: header.own
                                        width: deleteText.implicitWidth + 24
                                        height: 30
                                        radius: 15
                                        color: FFTheme.darkerPrimary
                                        Text {
                                            id: deleteText
                                            anchors.centerIn: parent
                                            text: "Delete Playlist"
                                            color: "white"
                                            font.family: FFTheme.fontFamily
                                            font.pixelSize: 12
                                        }
                                        FFTapArea { anchors.fill: parent; onActivated: header.screen?.deletePlaylist() }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        delegate: Item {
            id: cell
            required property int index
            readonly property PlaylistSongList view: cell.ListView.view as PlaylistSongList
            readonly property PlaylistViewScreenModel screen: (cell.view?.screen !== undefined && cell.view?.screen !== null) ? cell.view?.screen : null
            width: cell.view ? cell.view.width - cell.view.leftMargin - cell.view.rightMargin : 0
            height: row.implicitHeight
            z: row.dragging ? 10 : 0
            // The row a held row is over: a light tap each time it changes.
            property int dragOverIndex: -1

            function noteDragOver() {
                const view = cell.view
                if (!view || !row.dragging)
                    return
                const centre = row.mapToItem(view.contentItem, row.width / 2, row.height / 2)
                const over = view.indexAt(centre.x, centre.y)
                if (over === cell.dragOverIndex)
                    return
                cell.dragOverIndex = over
                if (over >= 0)
                    HapticFeedback.lightImpact()
            }

            SongItemWidget {
                id: row
                width: cell.width
                height: implicitHeight
                songs: (cell.screen?.songs !== undefined && cell.screen?.songs !== null) ? cell.screen?.songs : null
                index: cell.index
                contextType: "playlist"
                editable: (cell.screen?.isOwnPlaylist !== undefined && cell.screen?.isOwnPlaylist !== null) ? cell.screen?.isOwnPlaylist : false
                holder: (cell.screen?.songRowHolder !== undefined && cell.screen?.songRowHolder !== null) ? cell.screen?.songRowHolder : null
                dragTarget: cell.screen?.isOwnPlaylist ? row : null
                // How far the page scrolled under the held row: the row
                // stays under the hand while the list moves beneath it.
                transform: Translate { id: scrollLift }
                onYChanged: cell.noteDragOver()
                onDragStarted: {
                    scrollLift.y = 0
                    cell.dragOverIndex = cell.index
                    if (cell.view)
                        cell.view.rowDragging = true
                }
                onDragEnded: {
                    const view = cell.view
                    if (view)
                        view.rowDragging = false
                    if (!view) {
                        row.y = 0
                        scrollLift.y = 0
                        return
                    }
                    const centre = row.mapToItem(view.contentItem, row.width / 2, row.height / 2)
                    const target = view.indexAt(centre.x, centre.y)
                    row.y = 0
                    scrollLift.y = 0
                    if (target >= 0 && target !== cell.index)
                        cell.screen.moveSong(cell.index, target)
                }
            }

            // A held row brought onto the pinned bar (or to the page's foot)
            // scrolls the page that way, faster the further in it is.
            Timer {
                interval: 16
                repeat: true
                running: row.dragging
                onTriggered: {
                    const view = cell.view
                    if (!view)
                        return
                    const top = row.mapToItem(view, 0, 0).y
                    const bar = (((view.headerItem as PinnedHeaderSliver)?.delegate.minExtent !== undefined && (view.headerItem as PinnedHeaderSliver)?.delegate.minExtent !== null) ? (view.headerItem as PinnedHeaderSliver)?.delegate.minExtent : 0) + 20
                    const foot = view.height - 20
                    let step = 0
                    if (top < bar && !view.atYBeginning)
                        step = -Math.min(24, Math.max(2, (bar - top) / 4))
                    else if (top + row.height > foot && !view.atYEnd)
                        step = Math.min(24, Math.max(2, (top + row.height - foot) / 4))
                    if (step === 0)
                        return
                    const first = view.originY - view.topMargin
                    const last = Math.max(first, view.originY + view.contentHeight + view.bottomMargin - view.height)
                    const before = view.contentY
                    view.contentY = Math.max(first, Math.min(last, before + step))
                    scrollLift.y += view.contentY - before
                    cell.noteDragOver()
                }
            }
        }

        footer: Column {
            id: footer
            // The footer sits in the list's content item; the content item, in the list.
            readonly property PlaylistSongList view: footer.parent?.parent as PlaylistSongList
            readonly property PlaylistViewScreenModel screen: (footer.view?.screen !== undefined && footer.view?.screen !== null) ? footer.view?.screen : null
            readonly property bool loading: (footer.screen?.isLoading !== undefined && footer.screen?.isLoading !== null) ? footer.screen?.isLoading : false
            width: footer.view ? footer.view.width - footer.view.leftMargin - footer.view.rightMargin : 0
            topPadding: 20
            Text {
                objectName: "playlistEmptyText"
                visible: !footer.loading && ((footer.screen?.songCount !== undefined && footer.screen?.songCount !== null) ? footer.screen?.songCount : 0) === 0
                width: parent.width
                height: WindowMetrics.windowSize.height / 2
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "No songs in playlist"
                color: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Light
            }
            Flow {
                visible: footer.loading
                width: parent.width
                spacing: 10
                Repeater {
                    model: footer.loading ? Math.max(1, Utils.calculateDefaultListingsCountForGrid()) : 0
                    delegate: ListingTilePlaceholderWidget { width: parent ? parent.width : 0 }
                }
            }
        }
    }

    // The one-time tour of the owner's rows: the first song row lit through
    // the shade over the blurred page, 100 ms after the tour was decided.
    AppTourOverlay {
        id: tour
        objectName: "playlistPageTour"
        anchors.fill: parent
        blurSource: list
        shadowColor: FFTheme.darkerPrimary
        shadowOpacity: 0.5
        skipLabel: "CLOSE"
        steps: screenModel.showPageTour ? screenModel.tourSteps : []
        resolveTarget: anchor => anchor === "firstSong" ? list.itemAtIndex(0) : null
        onFinished: screenModel.endPageTour()
    }
    Timer {
        interval: 100
        running: screenModel.showPageTour
        onTriggered: tour.start()
    }
}
