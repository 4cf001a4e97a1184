pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Profile

// The page of one profile: the banner with picture, name and fan toggle, the
// details with play and the action icons, the singles and albums (the owner
// moves songs by drag or with the move buttons), the about entries, social
// links, tab links and the gallery; a private profile shows its keyword only.
CustomPageScaffold {
    id: page
    objectName: "profileScreen"

    readonly property string routeName: RouteNames.profile
    property string profileKeyword
    property var profileJSON: null
    readonly property alias model: screenModel
    readonly property alias scroller: scroller

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: !viewer.visible
    onTap: unfocusNode.forceActiveFocus()

    ProfileScreenModel {
        id: screenModel
        view: page
        profileKeyword: page.profileKeyword
        profileJSON: page.profileJSON
    }

    ProfileBannerModel {
        id: bannerModel
        view: page
        profileJSON: screenModel.profileValue
        onProfileUpdated: screenModel.refreshProfile()
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    readonly property real side: GlobalConstants.pageLeftRightPadding

    Flickable {
        id: scroller
        objectName: "profileScroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        onVerticalOvershootChanged: if (verticalOvershoot < -80 && !screenModel.profileLoading) screenModel.refresh()

        Column {
            id: body
            width: scroller.width
            spacing: 16

            // The banner: the image or the gradient, the picture and the name
            // row; the owner's picture and banner controls.
            Item {
                id: banner
                objectName: "profileBanner"
                visible: screenModel.hasProfile || screenModel.showsPrivate
                width: parent.width
                height: 290
                readonly property bool owner: bannerModel.isOwner && !screenModel.showsPrivate
                readonly property bool showsImage: bannerModel.visualsReady && bannerModel.hasBanner && !screenModel.showsPrivate
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: FFTheme.darkerPrimary }
                        GradientStop { position: 0.8; color: FFTheme.primaryBackground }
                    }
                }
                Image {
                    objectName: "profileBannerImage"
                    anchors.fill: parent
                    visible: banner.showsImage && status === Image.Ready
                    source: banner.showsImage ? bannerModel.bannerUrl : ""
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: width
                    asynchronous: true
                    onStatusChanged: if (status === Image.Error) bannerModel.bannerFailed()
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: "transparent" }
                        GradientStop { position: 1.0; color: FFTheme.primaryBackground }
                    }
                }
                // A tap on the banner shows it alone in the viewer.
                FFTapArea {
                    objectName: "profileBannerOpen"
                    anchors.fill: parent
                    enabled: banner.showsImage
                    activeFocusOnTab: false
                    onActivated: viewer.openPhotos([{ "url": bannerModel.bannerUrl }], null)
                }
                FFSpinner {
                    objectName: "profileBannerLoading"
                    visible: bannerModel.bannerBusy || bannerModel.visualsLoading || !bannerModel.visualsReady
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 80
                    width: 30; height: 30
                }
                BackButtonWidget {
                    objectName: "profileBackButton"
                    translucent: true
                    x: page.side
                    y: GlobalConstants.isLargeScreen ? 20 : 45
                }
                Row {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 20
                    spacing: 14
                    FFTapArea {
                        objectName: "profilePictureOpen"
                        width: 100
                        height: 100
                        enabled: bannerModel.hasPicture && bannerModel.photos.length > 0 && !screenModel.showsPrivate
                        onActivated: viewer.openPhotos(bannerModel.photos, bannerModel)
                        FFRoundedImage {
                            objectName: "profilePicture"
                            anchors.fill: parent
                            radius: 50
                            source: bannerModel.visualsReady && bannerModel.hasPicture && !screenModel.showsPrivate
                                    ? bannerModel.pictureUrl : "qrc:/ondrix/images/default_music_listing.svg"
                            sourceSize.width: 200; sourceSize.height: 200
                            fillMode: Image.PreserveAspectCrop
                        }
                        FFSpinner { anchors.centerIn: parent; visible: bannerModel.pictureBusy; width: 20; height: 20 }
                    }
                    // The owner's picture controls: delete (with a picture) above change.
                    Column {
                        visible: banner.owner
                        width: 30
                        height: 100
                        Item { width: 1; height: deletePicture.visible ? 0 : 62 }
                        FFTapArea {
                            id: deletePicture
                            objectName: "profilePictureDelete"
                            visible: bannerModel.hasPicture
                            width: 30; height: 31
                            onActivated: bannerModel.confirmDeletePicture(page)
                            FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 16; color: "white" }
                        }
                        Item { width: 1; height: deletePicture.visible ? 28 : 0 }
                        FFTapArea {
                            objectName: "profilePictureChange"
                            width: 30; height: 31
                            onActivated: bannerModel.selectImage(false)
                            FFIcon { anchors.centerIn: parent; name: "ri-image-line"; size: 16; color: "white" }
                        }
                    }
                    Column {
                        anchors.bottom: parent.bottom
                        spacing: 6
                        Row {
                            spacing: 10
                            FFText {
                                objectName: "profileTitle"
                                width: Math.min(implicitWidth, banner.width - 260)
                                elide: Text.ElideRight
                                text: screenModel.showsPrivate ? "@" + page.profileKeyword : screenModel.title
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 25, "fontWeight": 500, "color": "white" })
                            }
                            FFTapArea {
                                objectName: "profileFanToggle"
                                visible: screenModel.hasProfile && !screenModel.showsPrivate
                                width: 24; height: 24
                                onActivated: screenModel.toggleFan()
                                FFIcon {
                                    anchors.centerIn: parent
                                    visible: !screenModel.fanBusy
                                    name: screenModel.isFan ? "ri-heart-fill" : "ri-heart-line"
                                    size: 20
                                }
                                FFSpinner { anchors.centerIn: parent; visible: screenModel.fanBusy; width: 15; height: 15 }
                            }
                            FFIcon { visible: screenModel.featured && !screenModel.showsPrivate; name: "ri-star-fill"; size: 20; color: FFTheme.goldenColor }
                            FFIcon { objectName: "profileVerified"; visible: screenModel.verified && !screenModel.showsPrivate; name: "ri-shield-check-line"; size: 20 }
                            FFTapArea {
                                objectName: "profileEditDetails"
                                visible: banner.owner
                                width: 24; height: 24
                                onActivated: screenModel.editDetails(page)
                                FFIcon { anchors.centerIn: parent; name: "ri-edit-line"; size: 20; color: FFTheme.text84 }
                            }
                            FFTapArea {
                                objectName: "profileEditLinks"
                                visible: banner.owner
                                width: 24; height: 24
                                onActivated: screenModel.editLinks(page)
                                FFIcon { anchors.centerIn: parent; name: "ri-links-line"; size: 20; color: FFTheme.text84 }
                            }
                        }
                        FFText {
                            visible: screenModel.hasProfile
                            text: screenModel.accountTypeText + (screenModel.locationText !== "" ? "  ·  " + screenModel.locationText : "")
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.text84 })
                        }
                    }
                }
                // The owner's banner controls, at the right end.
                Column {
                    visible: banner.owner
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 20
                    spacing: 15
                    FFTapArea {
                        objectName: "profileBannerDelete"
                        visible: bannerModel.hasBanner
                        anchors.right: parent.right
                        width: deleteLabel.implicitWidth + 24
                        height: 30
                        onActivated: bannerModel.confirmDeleteBanner(page)
                        Rectangle { anchors.fill: parent; radius: height / 2; color: FFTheme.primaryBackground }
                        FFText {
                            id: deleteLabel
                            anchors.centerIn: parent
                            visible: !bannerModel.deletingBanner
                            text: "Delete Banner"
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "fontWeight": 300, "color": "white" })
                        }
                        FFSpinner { anchors.centerIn: parent; visible: bannerModel.deletingBanner; width: 15; height: 15 }
                    }
                    FFTapArea {
                        objectName: "profileBannerUpload"
                        anchors.right: parent.right
                        width: uploadRow.implicitWidth + 24
                        height: 30
                        onActivated: bannerModel.selectImage(true)
                        Rectangle { anchors.fill: parent; radius: height / 2; color: "transparent"; border.width: 1; border.color: "white" }
                        Row {
                            id: uploadRow
                            anchors.centerIn: parent
                            spacing: 4
                            FFIcon { anchors.verticalCenter: parent.verticalCenter; name: "ri-add-circle-line"; size: 18; color: "white" }
                            FFText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Upload Banner"
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "fontWeight": 300, "color": "white" })
                            }
                        }
                    }
                }
            }

            BackButtonWidget {
                visible: !screenModel.hasProfile && !screenModel.showsPrivate
                translucent: true
                x: page.side
            }

            FFText {
                objectName: "profilePrivateText"
                visible: screenModel.showsPrivate
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Profile is private"
            }

            // Details: streams, play, the action icons.
            Row {
                objectName: "profileDetails"
                visible: screenModel.hasProfile && !screenModel.showsPrivate
                x: page.side
                spacing: 16
                FFTapArea {
                    objectName: "profilePlayButton"
                    visible: screenModel.hasSongs
                    width: 36; height: 36
                    onActivated: screenModel.playProfile()
                    Rectangle { anchors.fill: parent; radius: 18; color: FFTheme.darkerPrimary }
                    FFIcon { anchors.centerIn: parent; name: "ri-play-fill"; size: 20 }
                }
                FFTapArea {
                    objectName: "profileQueueButton"
                    width: 26; height: 26
                    anchors.verticalCenter: parent.verticalCenter
                    onActivated: screenModel.toggleQueue()
                    FFIcon {
                        anchors.centerIn: parent
                        visible: !screenModel.queueBusy
                        name: screenModel.isQueued ? "ri-check-line" : "ri-play-list-add-line"
                        size: 22
                        color: FFTheme.text84
                    }
                    FFSpinner { anchors.centerIn: parent; visible: screenModel.queueBusy; width: 15; height: 15 }
                }
                FFTapArea {
                    objectName: "profileSaveButton"
                    width: 26; height: 26
                    anchors.verticalCenter: parent.verticalCenter
                    onActivated: screenModel.saveToPlaylist()
                    FFIcon {
                        anchors.centerIn: parent
                        visible: !screenModel.saveBusy
                        name: "ri-play-list-line"
                        size: 22
                        color: FFTheme.text84
                    }
                    FFSpinner { anchors.centerIn: parent; visible: screenModel.saveBusy; width: 15; height: 15 }
                }
                FFText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: screenModel.streamsText
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.text84 })
                }
                Repeater {
                    model: [
                        { key: "report", icon: "ri-flag-line", shown: !screenModel.isOwn },
                        { key: "message", icon: "ri-mail-line", shown: !screenModel.isOwn },
                        { key: "tip", icon: "ri-exchange-dollar-line", shown: screenModel.canTip },
                        { key: "reviews", icon: "ri-chat-quote-line", shown: true },
                        { key: "share", icon: "ri-share-line", shown: true }
                    ]
                    delegate: FFTapArea {
                        id: action
                        required property var modelData
                        objectName: "profileAction_" + modelData.key
                        visible: modelData.shown
                        width: modelData.key === "reviews" ? 44 : 24
                        height: 24
                        onActivated: {
                            if (modelData.key === "report") screenModel.openReport(page)
                            else if (modelData.key === "message") screenModel.openMessage()
                            else if (modelData.key === "tip") screenModel.openTip(page)
                            else if (modelData.key === "reviews") screenModel.openReviews()
                            else screenModel.openShare(page)
                        }
                        FFIcon { anchors.verticalCenter: parent.verticalCenter; name: action.modelData.icon; size: 20; color: FFTheme.text84 }
                        FFText {
                            visible: action.modelData.key === "reviews"
                            x: 25
                            anchors.bottom: parent.bottom
                            text: screenModel.reviewCountText
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 9, "color": FFTheme.text84 })
                        }
                    }
                }
                // Keeps the profile's songs for offline play.
                EntitySongsDownloadButtonWidget {
                    objectName: "profileDownloadButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: screenModel.hasProfile && !screenModel.showsPrivate
                    entityType: "profile"
                    entityId: screenModel.profileValue?.entity?.id ?? null
                    entityJSON: screenModel.profileValue ?? ({})
                    size: 24
                    ringWidth: 2
                    borderColor: FFTheme.text84
                    iconSize: 11
                    iconColor: FFTheme.text84
                }
            }

            FFSpinner {
                objectName: "profileMusicLoading"
                visible: screenModel.musicLoading
                x: page.side
                width: 24; height: 24
            }

            SongCollaborationsLink {
                x: page.side
                visible: screenModel.isOwn && hasAny
                reload: () => screenModel.refreshMusic()
            }

            // The music lists.
            Column {
                objectName: "profileMusicLists"
                x: page.side
                width: parent.width - 2 * page.side
                spacing: 10
                Repeater {
                    model: screenModel.musicLists
                    delegate: Column {
                        id: musicList
                        required property profileMusicListRow modelData
                        required property int index
                        width: parent ? parent.width : 0
                        spacing: 4
                        // Each header with the owner's pill at its right.
                        Item {
                            visible: musicList.modelData.header === "singles"
                            width: parent.width
                            height: Math.max(singlesLabel.implicitHeight, 34)
                            FFText {
                                id: singlesLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Singles"
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "fontWeight": 400, "color": "white" })
                            }
                            ProfileMusicPill {
                                objectName: "profileUploadSingles"
                                visible: screenModel.isOwn
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                label: "Upload Singles"
                                icon: "ri-file-upload-line"
                                onActivated: screenModel.uploadSingles(page)
                            }
                        }
                        Item {
                            visible: musicList.modelData.albumsHeader || musicList.modelData.header === "albums"
                            width: parent.width
                            height: Math.max(albumsLabel.implicitHeight, 34)
                            FFText {
                                id: albumsLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Albums"
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20, "fontWeight": 400, "color": "white" })
                            }
                            ProfileMusicPill {
                                objectName: "profileNewAlbum"
                                visible: screenModel.isOwn
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                label: "New Album"
                                icon: "ri-add-circle-line"
                                busy: screenModel.creatingAlbum
                                onActivated: screenModel.createNewAlbum(page)
                            }
                        }
                        // The album head: a tap plays the album; the owner edits its details.
                        Row {
                            visible: musicList.modelData.header === "album"
                            spacing: 12
                            // The cover, and under it the owner's looping cover video,
                            // which plays only while wholly in view.
                            Item {
                                id: albumCover
                                width: 56; height: 56
                                readonly property bool hasVideo: musicList.modelData.coverVideo !== ""
                                property real videoFraction: 0
                                FFTapArea {
                                    objectName: "profileAlbumPlay_" + musicList.modelData.albumId
                                    anchors.fill: parent
                                    onActivated: screenModel.playAlbum(musicList.index)
                                    // A long press on the head opens the album's actions.
                                    onPressAndHold: screenModel.showAlbumActions(page, musicList.index, true)
                                    FFRoundedImage {
                                        width: parent.width
                                        height: albumCover.hasVideo ? parent.height / 2 : parent.height
                                        radius: 8
                                        source: musicList.modelData.cover !== "" ? musicList.modelData.cover : "qrc:/ondrix/images/default_music_listing.svg"
                                        sourceSize.width: 112; sourceSize.height: 112
                                    }
                                    // Made only for an album with a cover video.
                                    Repeater {
                                        model: albumCover.hasVideo ? 1 : 0
                                        delegate: Item {
                                            objectName: "profileAlbumVideo_" + musicList.modelData.albumId
                                            y: albumCover.height / 2
                                            width: albumCover.width
                                            height: albumCover.height / 2
                                            ListingInlineVideo {
                                                anchors.fill: parent
                                                source: musicList.modelData.coverVideo
                                                paused: albumCover.videoFraction < 1
                                            }
                                            VisibilityDetector {
                                                anchors.fill: parent
                                                onVisibleFractionChanged: fraction => albumCover.videoFraction = fraction
                                            }
                                        }
                                    }
                                    FFIcon { anchors.centerIn: parent; name: "ri-play-fill"; size: 22; color: "white" }
                                }
                                // The owner's deletes: the image's at the top right, the video's at the bottom right.
                                FFTapArea {
                                    objectName: "profileAlbumDeleteImage_" + musicList.modelData.albumId
                                    visible: musicList.modelData.coverDeletable
                                    anchors.top: parent.top
                                    anchors.right: parent.right
                                    width: 20; height: 20
                                    onActivated: screenModel.deleteAlbumCover(page, musicList.index, false)
                                    Rectangle { anchors.fill: parent; radius: 10; color: FFTheme.background20Transparent }
                                    FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 12; color: "white" }
                                }
                                FFTapArea {
                                    objectName: "profileAlbumDeleteVideo_" + musicList.modelData.albumId
                                    visible: albumCover.hasVideo
                                    anchors.bottom: parent.bottom
                                    anchors.right: parent.right
                                    width: 20; height: 20
                                    onActivated: screenModel.deleteAlbumCover(page, musicList.index, true)
                                    Rectangle { anchors.fill: parent; radius: 10; color: FFTheme.background20Transparent }
                                    FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 12; color: "white" }
                                }
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                Row {
                                    spacing: 8
                                    FFText {
                                        text: musicList.modelData.title
                                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 17, "color": "white" })
                                    }
                                    FFTapArea {
                                        objectName: "profileAlbumEdit_" + musicList.modelData.albumId
                                        visible: musicList.modelData.movable
                                        width: 22; height: 22
                                        onActivated: screenModel.editAlbum(page, musicList.index)
                                        FFIcon { anchors.centerIn: parent; name: "ri-edit-line"; size: 16; color: FFTheme.text84 }
                                    }
                                }
                                FFText {
                                    text: musicList.modelData.trackLine + (musicList.modelData.year !== "" ? "  ·  " + musicList.modelData.year : "")
                                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.text84 })
                                }
                                FFText {
                                    visible: musicList.modelData.description !== ""
                                    width: musicList.width - 70
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 3
                                    elide: Text.ElideRight
                                    text: musicList.modelData.description
                                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.text84 })
                                }
                                // The owner's cover and track uploads.
                                Row {
                                    visible: musicList.modelData.movable
                                    topPadding: 4
                                    spacing: 8
                                    ProfileMusicPill {
                                        objectName: "profileAlbumChangeCover_" + musicList.modelData.albumId
                                        label: "Change Cover"
                                        icon: "ri-image-line"
                                        onActivated: screenModel.changeAlbumCover(page, musicList.index)
                                    }
                                    ProfileMusicPill {
                                        objectName: "profileAlbumUploadTracks_" + musicList.modelData.albumId
                                        label: "Upload tracks to album"
                                        icon: "ri-file-upload-line"
                                        onActivated: screenModel.uploadTracksToAlbum(page, musicList.index)
                                    }
                                }
                            }
                            // The head's more button: the album's actions sheet.
                            FFTapArea {
                                objectName: "profileAlbumMore_" + musicList.modelData.albumId
                                anchors.verticalCenter: parent.verticalCenter
                                width: 32; height: 32
                                ringRadius: 16
                                onActivated: screenModel.showAlbumActions(page, musicList.index, false)
                                FFIcon { anchors.centerIn: parent; name: "ri-more-fill"; size: 20; color: "white" }
                            }
                        }
                        Repeater {
                            model: musicList.modelData.songs
                            delegate: Item {
                                id: songRow
                                required property profileSongRow modelData
                                required property int index
                                objectName: "profileSong_" + modelData.id
                                width: musicList.width
                                height: 48
                                property bool held: dragArea.drag.active
                                Drag.active: held
                                Drag.source: songRow
                                Drag.hotSpot.y: 24
                                readonly property int listIndex: musicList.index
                                DropArea {
                                    anchors.fill: parent
                                    onDropped: drop => {
                                        const from = drop.source
                                        if (from && from.listIndex !== undefined && from !== songRow)
                                            screenModel.reorder(from.index, from.listIndex, songRow.index, songRow.listIndex)
                                    }
                                }
                                MouseArea {
                                    id: dragArea
                                    anchors.fill: parent
                                    enabled: musicList.modelData.movable
                                    drag.target: musicList.modelData.movable ? songRow : null
                                    drag.axis: Drag.YAxis
                                    pressAndHoldInterval: 300
                                    onReleased: {
                                        if (drag.active) songRow.Drag.drop()
                                        songRow.y = songRow.index * 0
                                    }
                                    onClicked: screenModel.playSong(songRow.listIndex, songRow.index)
                                }
                                Rectangle { anchors.fill: parent; radius: 8; color: songRow.held ? FFTheme.darkerPrimary : "transparent" }
                                FFTapArea {
                                    objectName: "profileSongPlay_" + songRow.modelData.id
                                    anchors.left: parent.left
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - moveButtons.width - 8
                                    height: 40
                                    onActivated: screenModel.playSong(songRow.listIndex, songRow.index)
                                    Row {
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 10
                                        FFRoundedImage {
                                            width: 36; height: 36; radius: 6
                                            source: songRow.modelData.artwork !== "" ? songRow.modelData.artwork : "qrc:/ondrix/images/default_music_listing.svg"
                                            sourceSize.width: 72; sourceSize.height: 72
                                        }
                                        FFText {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: songRow.modelData.title
                                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": "white" })
                                        }
                                        FFText {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: songRow.modelData.lengthText
                                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.text84 })
                                        }
                                    }
                                }
                                Row {
                                    id: moveButtons
                                    visible: musicList.modelData.movable || songRow.modelData.own
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    FFTapArea {
                                        objectName: "profileSongRename_" + songRow.modelData.id
                                        visible: songRow.modelData.own
                                        width: 28; height: 28
                                        onActivated: screenModel.renameSong(page, songRow.listIndex, songRow.index)
                                        FFIcon { anchors.centerIn: parent; name: "ri-edit-line"; size: 16; color: FFTheme.text84 }
                                    }
                                    FFTapArea {
                                        objectName: "profileSongUp_" + songRow.modelData.id
                                        visible: musicList.modelData.movable
                                        width: 28; height: 28
                                        onActivated: screenModel.moveSong(songRow.listIndex, songRow.index, -1)
                                        FFIcon { anchors.centerIn: parent; name: "ri-arrow-up-s-line"; size: 18 }
                                    }
                                    FFTapArea {
                                        objectName: "profileSongDown_" + songRow.modelData.id
                                        visible: musicList.modelData.movable
                                        width: 28; height: 28
                                        onActivated: screenModel.moveSong(songRow.listIndex, songRow.index, 1)
                                        FFIcon { anchors.centerIn: parent; name: "ri-arrow-down-s-line"; size: 18 }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // About entries.
            Repeater {
                model: screenModel.aboutEntries
                delegate: Column {
                    id: entry
                    required property profileAboutEntry modelData
                    objectName: "profileAbout_" + modelData.editKeyName
                    x: page.side
                    width: body.width - 2 * page.side
                    spacing: 10
                    Item {
                        width: parent.width
                        height: 28
                        FFText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.title
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18.5, "fontWeight": 300, "color": "white" })
                        }
                        FFTapArea {
                            objectName: "profileAboutEdit_" + entry.modelData.editKeyName
                            visible: entry.modelData.editable && (entry.modelData.editTitle !== "")
                            anchors.right: parent.right
                            width: 28; height: 28
                            onActivated: screenModel.editAboutEntry(page, entry.modelData.editKeyName)
                            FFIcon { anchors.centerIn: parent; name: "ri-edit-line"; size: 20; color: FFTheme.text84 }
                        }
                    }
                    FFText {
                        objectName: "profileAboutText_" + entry.modelData.editKeyName
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: entry.modelData.value
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 16, "fontWeight": 300, "color": FFTheme.text84 })
                    }
                }
            }

            // Social links: web addresses only.
            Flow {
                x: page.side
                width: body.width - 2 * page.side
                spacing: 12
                Repeater {
                    model: screenModel.socialLinks
                    delegate: FFTapArea {
                        id: social
                        required property profileLinkRow modelData
                        objectName: "profileSocial_" + modelData.title
                        width: linkRow.implicitWidth + 8
                        height: 28
                        onActivated: screenModel.openSocialLink(page, modelData.target)
                        Row {
                            id: linkRow
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            FFIcon { name: "ri-links-line"; size: 16 }
                            FFText { text: social.modelData.title }
                        }
                    }
                }
            }

            // Tab links and the gallery link.
            Repeater {
                model: screenModel.tabLinks
                delegate: FFTapArea {
                    id: tabLink
                    required property profileLinkRow modelData
                    objectName: "profileLink_" + modelData.target
                    x: page.side
                    width: body.width - 2 * page.side
                    height: 44
                    onActivated: screenModel.openTabLink(modelData.target)
                    FFText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tabLink.modelData.title
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18.5, "fontWeight": 300, "color": "white" })
                    }
                    FFIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; name: "ri-arrow-right-s-line"; size: 20 }
                }
            }
            FFTapArea {
                objectName: "profileGalleryLink"
                visible: screenModel.showGallery
                x: page.side
                width: body.width - 2 * page.side
                height: 44
                onActivated: screenModel.openGallery()
                FFText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: screenModel.galleryLinkTitle
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18.5, "fontWeight": 300, "color": "white" })
                }
                FFIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; name: "ri-arrow-right-s-line"; size: 20 }
            }
            // The gallery's first photos; a tap opens the viewer there.
            // Made while the profile shows a gallery (a Repeater of one, which
            // bound components allow where a Loader's inline one is refused).
            Repeater {
                model: screenModel.showGallery ? 1 : 0
                delegate: Column {
                    id: galleryBlock
                    x: page.side
                    width: body.width - 2 * page.side
                    spacing: 8
                    GalleryScreenModel {
                        id: galleryModel
                        profileJSON: screenModel.profileValue
                        // A preview, not a page of the grid.
                        fixedPageSize: GlobalConstants.isLargeScreen ? 12 : 6
                    }
                    Row {
                        objectName: "profileGalleryPhotos"
                        spacing: 7
                        visible: galleryModel.items.length > 0
                        Repeater {
                            model: Math.min(galleryModel.items.length, Math.max(1, Math.floor((galleryBlock.width + 7) / 117)))
                            delegate: FFTapArea {
                                id: thumb
                                required property int index
                                objectName: "profileGalleryPhoto_" + index
                                width: 110; height: 110
                                onActivated: viewer.openAt(galleryModel, thumb.index)
                                onPressAndHold: galleryModel.openSetPictureSheet(page, thumb.index)
                                FFRoundedImage {
                                    anchors.fill: parent
                                    radius: 8
                                    source: galleryModel.items[thumb.index].url
                                    sourceSize.width: 220; sourceSize.height: 220
                                    fillMode: Image.PreserveAspectCrop
                                    asynchronous: true
                                }
                            }
                        }
                    }
                }
            }

            FFSpinner {
                objectName: "profileLoading"
                visible: screenModel.profileLoading
                anchors.horizontalCenter: parent.horizontalCenter
                width: 28; height: 28
            }
        }
    }

    GalleryPhotoViewer {
        id: viewer
        anchors.fill: parent
    }
}
