import QtQuick
import QtQuick.Dialogs
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Shared

// The page of one playlist: title and owner line in the bar, the cover,
// track count and length, offline download, the listener's actions and the
// songs; for its owner also rename, privacy, delete, cover change, the song
// order by dragging, removal by swiping and a one-time tour.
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
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    PlaylistViewScreenModel {
        id: screenModel
        view: page
        routePlaylistId: page.playlistId
        routePlaylistJSON: page.playlistJSON ?? null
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

    SubtitleActionButtonAppBarWidget {
        id: appBarItem
        objectName: "playlistAppBar"
        title: screenModel.title
        subtitle: screenModel.subtitleText
        actionWidget: Component {
            Item {
                implicitWidth: ownerActions.visible ? ownerActions.implicitWidth : 24
                implicitHeight: GlobalConstants.appBarHeightWithAllowance / 2
                MusicGlyph {
                    visible: !screenModel.isOwnPlaylist
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    name: "material-playlist-play"
                    size: 22
                    color: FFTheme.tertiary
                }
                Row {
                    id: ownerActions
                    visible: screenModel.isOwnPlaylist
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
                            onActivated: screenModel.editName()
                        }
                    }
                    MusicGlyph {
                        objectName: "privacyLock"
                        name: screenModel.isPlaylistPrivate ? "material-lock" : "material-lock-open"
                        size: 18
                        // Disabled until the real state is known.
                        opacity: screenModel.privacyKnown ? 1 : 0.35
                        FFTapArea {
                            anchors.fill: parent
                            enabled: screenModel.privacyKnown
                            onActivated: screenModel.askTogglePrivacy()
                        }
                    }
                }
            }
        }
    }

    FileDialog {
        id: coverDialog
        title: "Choose a cover image"
        nameFilters: ["Images (*.png *.jpg *.jpeg *.gif)"]
        onAccepted: screenModel.uploadCover(selectedFile.toString())
    }

    ListView {
        id: list
        objectName: "playlistSongList"
        anchors.fill: parent
        anchors.leftMargin: page.sidePadding
        anchors.rightMargin: page.sidePadding
        clip: true
        spacing: 10
        boundsBehavior: Flickable.StopAtBounds
        model: screenModel.songs

        header: Column {
            width: list.width
            spacing: 20
            topPadding: 20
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
                            sourceSize: Qt.size(300, 300)
                            property bool failed: false
                            source: screenModel.coverIsImage && !failed
                                    ? screenModel.coverImageUrl : "qrc:/ondrix/images/default_music_listing.svg"
                            onStatusChanged: if (status === Image.Error && !failed) failed = true
                            Connections {
                                target: screenModel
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
                            visible: screenModel.isUploadingCover
                        }
                        FFTapArea {
                            anchors.fill: parent
                            onActivated: {
                                if (!screenModel.canOpenCoverViewer())
                                    return
                                HapticFeedback.lightImpact()
                                coverViewer.visible = true
                            }
                        }
                    }
                    Rectangle {
                        objectName: "changeCoverButton"
                        visible: screenModel.isOwnPlaylist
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
                                coverDialog.open()
                            }
                        }
                    }
                }

                Column {
                    width: details.width - 150 - details.spacing
                    spacing: 20

                    Row {
                        spacing: 10
                        Text {
                            objectName: "playlistCountText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: screenModel.countText
                            color: FFTheme.tertiary
                            font.family: FFTheme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.Light
                        }
                        Loader {
                            active: screenModel.hasPlaylist
                            sourceComponent: EntitySongsDownloadButtonWidget {
                                entityType: "playlist"
                                entityId: screenModel.playlistId
                                entityJSON: screenModel.playlist
                                size: 28
                                ringWidth: 3
                                iconSize: 13
                            }
                        }
                    }

                    Row {
                        objectName: "playlistActions"
                        visible: screenModel.hasPlaylist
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
                            FFSpinner { anchors.centerIn: parent; width: 15; height: 15; visible: screenModel.isPlayLoading }
                            MusicGlyph {
                                anchors.centerIn: parent
                                visible: !screenModel.isPlayLoading
                                name: screenModel.playButtonShowsPause ? "material-pause" : "material-play-arrow"
                                size: 26
                            }
                            FFTapArea { anchors.fill: parent; onActivated: screenModel.play() }
                        }
                        RoundAction {
                            objectName: "likeButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !screenModel.isLiking
                            iconName: screenModel.isLiked ? "material-favorite" : "material-favorite-border"
                            onTapped: screenModel.likePlaylist()
                        }
                        FFSpinner {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15; height: 15; strokeWidth: 2
                            visible: screenModel.isLiking
                        }
                        RoundAction {
                            objectName: "saveToPlaylistButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !screenModel.isSavingToPlaylist
                            iconName: "material-playlist-add"
                            onTapped: screenModel.savePlaylistSongsToPlaylist()
                        }
                        FFSpinner {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15; height: 15; strokeWidth: 2
                            visible: screenModel.isUpdatingPlayQueue || screenModel.isSavingToPlaylist
                        }
                        RoundAction {
                            objectName: "playQueueButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !screenModel.isUpdatingPlayQueue
                            iconName: screenModel.allSongsInPlayQueue ? "material-playlist-add-check" : "material-queue-music"
                            onTapped: screenModel.togglePlayQueue()
                        }
                        RoundAction {
                            objectName: "shareButton"
                            anchors.verticalCenter: parent.verticalCenter
                            iconName: "material-share"
                            onTapped: screenModel.share()
                        }
                        Rectangle {
                            objectName: "deletePlaylistButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: screenModel.isOwnPlaylist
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
                            FFTapArea { anchors.fill: parent; onActivated: screenModel.deletePlaylist() }
                        }
                    }
                }
            }
        }

        delegate: Item {
            id: cell
            required property int index
            width: list.width
            height: row.implicitHeight
            z: row.dragging ? 10 : 0

            SongItemWidget {
                id: row
                width: cell.width
                height: implicitHeight
                songs: screenModel.songs
                index: cell.index
                contextType: "playlist"
                parentEntityId: screenModel.playlistId
                parentEntityJSON: screenModel.playlist
                editable: screenModel.isOwnPlaylist
                holder: screenModel.songRowHolder
                dragTarget: screenModel.isOwnPlaylist ? row : null
                onDragEnded: {
                    const centre = row.mapToItem(list.contentItem, row.width / 2, row.height / 2)
                    const target = list.indexAt(centre.x, centre.y)
                    row.y = 0
                    if (target >= 0 && target !== cell.index)
                        screenModel.moveSong(cell.index, target)
                }
            }
        }

        footer: Column {
            width: list.width
            topPadding: 20
            Text {
                objectName: "playlistEmptyText"
                visible: !screenModel.isLoading && screenModel.songCount === 0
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
                visible: screenModel.isLoading
                width: parent.width
                spacing: 10
                Repeater {
                    model: screenModel.isLoading ? Math.min(8, screenModel.songCount > 0 ? 3 : 8) : 0
                    delegate: ListingTilePlaceholderWidget { width: list.width }
                }
            }
        }
    }

    // The one-time tour of the owner's rows.
    Rectangle {
        id: tour
        objectName: "playlistPageTour"
        anchors.fill: parent
        visible: screenModel.showPageTour
        color: Qt.rgba(FFTheme.darkerPrimary.r, FFTheme.darkerPrimary.g, FFTheme.darkerPrimary.b, 0.5)
        z: 20
        Text {
            x: page.sidePadding
            y: WindowMetrics.windowSize.height * 0.55 - page.y
            width: parent.width - 2 * page.sidePadding
            wrapMode: Text.Wrap
            text: "Click to play a song or drag it to the left to remove from playlist"
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 16
        }
        Text {
            objectName: "tourClose"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            text: "CLOSE"
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 14
        }
        FFTapArea { anchors.fill: parent; onActivated: screenModel.endPageTour() }
    }

    // The cover, full screen; a tap outside the image closes it.
    Rectangle {
        id: coverViewer
        objectName: "coverViewer"
        anchors.fill: parent
        visible: false
        z: 30
        color: "black"
        FFTapArea { anchors.fill: parent; onActivated: coverViewer.visible = false }
        Image {
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) * 0.9
            height: width
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            source: coverViewer.visible ? screenModel.coverImageUrl : ""
        }
    }
}
