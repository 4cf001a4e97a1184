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
    // A full-window viewer opened from a gallery block is showing.
    property bool galleryViewerOpen: false

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: !(bannerModel.viewerOpen || galleryViewerOpen)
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
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    readonly property real side: GlobalConstants.pageLeftRightPadding
    // The banner's colour pair, picked at random when the page is made.
    readonly property gradientColor bannerColors: ListingCardGradients.getRandomGradientColor()
    function darker(c) { return Qt.rgba(c.r * 0.4, c.g * 0.4, c.b * 0.4, c.a) }
    // The gallery types whose first page was empty, until the next start or pull.

    // The pull runs the page's start again; its indicator ends at once while
    // the loads go on.
    LiquidPullToRefresh {
        id: pull
        objectName: "profilePull"
        anchors.fill: parent
        flickable: scroller
        springDurationMs: 300
        speedFactor: 1
        borderWidth: 2
        fadeChild: false
        onRefresh: {
            HapticFeedback.lightImpact()
            screenModel.refresh()
            pull.finishRefresh()
        }

    Flickable {
        id: scroller
        objectName: "profileScroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 40
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            width: scroller.width
            spacing: 16

            // The banner: the image or the gradient in the page's colour pair,
            // the picture row and the name row; the owner's picture and banner
            // controls. A private profile shows the default image and picture.
            Item {
                id: banner
                objectName: "profileBanner"
                visible: screenModel.hasProfile || screenModel.showsPrivate
                width: parent.width
                height: 290
                readonly property bool owner: bannerModel.isOwner && !screenModel.showsPrivate
                readonly property bool showsImage: bannerModel.visualsReady && bannerModel.hasBanner && !screenModel.showsPrivate
                readonly property string defaultArtwork: "qrc:/ondrix/images/default_music_listing.svg"
                Rectangle { anchors.fill: parent; color: FFTheme.primaryBackground }
                Image {
                    id: bannerImage
                    objectName: "profileBannerImage"
                    anchors.fill: parent
                    visible: (banner.showsImage || screenModel.showsPrivate) && status === Image.Ready
                    source: screenModel.showsPrivate ? banner.defaultArtwork : banner.showsImage ? bannerModel.bannerUrl : ""
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: width
                    asynchronous: true
                    onStatusChanged: if (status === Image.Error && !screenModel.showsPrivate) bannerModel.bannerFailed()
                }
                VisualItemPlaceholderWidget {
                    objectName: "profileBannerPlaceholder"
                    anchors.fill: parent
                    borderRadius: 0
                    visible: bannerImage.status === Image.Loading
                }
                // Over an image: transparent to the page's background; without
                // one, the colour pair darkened, then the background.
                Rectangle {
                    id: bannerShade
                    anchors.fill: parent
                    readonly property bool overImage: banner.showsImage || screenModel.showsPrivate
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: bannerShade.overImage ? "transparent" : page.darker(page.bannerColors.firstColor) }
                        GradientStop { position: bannerShade.overImage ? 0.0001 : 0.4; color: bannerShade.overImage ? "transparent" : page.darker(page.bannerColors.secondColor) }
                        GradientStop { position: bannerShade.overImage ? 1.0 : 0.8; color: FFTheme.primaryBackground }
                    }
                }
                // A tap on the banner shows it alone in the viewer.
                FFTapArea {
                    objectName: "profileBannerOpen"
                    anchors.fill: parent
                    enabled: banner.showsImage
                    activeFocusOnTab: false
                    onActivated: {
                        HapticFeedback.lightImpact()
                        bannerModel.openBannerViewer()
                    }
                }
                FFSpinner {
                    objectName: "profileBannerLoading"
                    visible: !screenModel.showsPrivate && (bannerModel.bannerBusy || bannerModel.visualsLoading || !bannerModel.visualsReady)
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 80
                    width: 30; height: 30
                }
                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 20
                    spacing: 20
                    // The picture row.
                    Item {
                        width: parent.width
                        height: 100
                        Row {
                            anchors.bottom: parent.bottom
                            spacing: 10
                            FFTapArea {
                                objectName: "profilePictureOpen"
                                width: 100
                                height: 100
                                enabled: bannerModel.hasPicture && bannerModel.photos.length > 0 && !screenModel.showsPrivate
                                onActivated: {
                                    HapticFeedback.lightImpact()
                                    bannerModel.openPhotosViewer()
                                }
                                FFRoundedImage {
                                    id: picture
                                    objectName: "profilePicture"
                                    anchors.fill: parent
                                    radius: 50
                                    property bool failed: false
                                    onStatusChanged: if (status === Image.Error) failed = true
                                    onSourceChanged: failed = false
                                    readonly property string wanted: bannerModel.visualsReady && bannerModel.hasPicture && !screenModel.showsPrivate
                                                                     ? bannerModel.pictureUrl : ""
                                    source: wanted !== "" && !failed ? wanted : banner.defaultArtwork
                                    sourceSize.width: 200; sourceSize.height: 200
                                    fillMode: Image.PreserveAspectCrop
                                }
                                VisualItemPlaceholderWidget {
                                    anchors.fill: parent
                                    borderRadius: 50
                                    visible: picture.status === Image.Loading
                                }
                                FFSpinner { anchors.centerIn: parent; visible: bannerModel.pictureBusy; width: 20; height: 20 }
                            }
                            // The owner's picture controls: delete (with a picture) above change.
                            Item {
                                visible: banner.owner
                                width: 30
                                height: 90
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: 10
                                FFTapArea {
                                    id: deletePicture
                                    objectName: "profilePictureDelete"
                                    visible: bannerModel.hasPicture
                                    anchors.top: parent.top
                                    width: 30; height: 30
                                    onActivated: bannerModel.confirmDeletePicture(page)
                                    FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 16; color: "white" }
                                }
                                FFTapArea {
                                    objectName: "profilePictureChange"
                                    anchors.bottom: parent.bottom
                                    width: 30; height: 30
                                    onActivated: bannerModel.selectImage(false)
                                    FFIcon { anchors.centerIn: parent; name: "ri-image-line"; size: 16; color: "white" }
                                }
                            }
                        }
                        // The owner's banner controls, at the row's right end.
                        Column {
                            visible: banner.owner
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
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
                    // The name row: the name, the fan toggle, the marks, the owner's edit icons.
                    Row {
                        id: nameRow
                        width: parent.width
                        height: 34
                        spacing: 10
                        ProfileFitTitle {
                            objectName: "profileTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            height: 34
                            width: Math.min(implicitWidth, nameRow.width - nameMarks.width - nameRow.spacing)
                            text: screenModel.showsPrivate ? "@" + page.profileKeyword : screenModel.title
                            maxSize: 25
                            minSize: 15
                            weight: 500
                            marqueeSize: 26
                            marqueeWeight: 400
                            family: "RocGrotesk"
                        }
                        Row {
                            id: nameMarks
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            FFTapArea {
                                objectName: "profileFanToggle"
                                visible: screenModel.hasProfile && !screenModel.showsPrivate
                                width: 24; height: 24
                                onActivated: {
                                    HapticFeedback.lightImpact()
                                    screenModel.toggleFan()
                                }
                                FFIcon {
                                    anchors.centerIn: parent
                                    visible: !screenModel.fanBusy
                                    name: screenModel.isFan ? "ri-heart-fill" : "ri-heart-line"
                                    size: 20
                                    color: "white"
                                }
                                FFSpinner { anchors.centerIn: parent; visible: screenModel.fanBusy; width: 15; height: 15 }
                            }
                            FFIcon { objectName: "profileFeatured"; visible: screenModel.featured && !screenModel.showsPrivate; name: "ri-star-fill"; size: 20; color: FFTheme.goldenColor }
                            FFRoundedImage {
                                objectName: "profileVerified"
                                visible: screenModel.verified && !screenModel.showsPrivate
                                width: 20; height: 20
                                radius: 8
                                source: visible ? "qrc:/ondrix/images/verified_icon.png" : ""
                                sourceSize.width: 40; sourceSize.height: 40
                            }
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
                    }
                }
            }

            // Before the first load (or when it failed): the back button alone.
            Item {
                visible: !screenModel.hasProfile && !screenModel.showsPrivate
                width: parent.width
                height: (GlobalConstants.isLargeScreen ? 20 : 45) + topBack.height
                BackButtonWidget {
                    id: topBack
                    objectName: "profileTopBackButton"
                    translucent: true
                    x: page.side
                    y: GlobalConstants.isLargeScreen ? 20 : 45
                }
            }

            FFText {
                objectName: "profilePrivateText"
                visible: screenModel.showsPrivate
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Profile is private"
            }

            // Details: the account line, the streams line, then play, queue,
            // save and the action icons.
            Column {
                objectName: "profileDetailsBlock"
                visible: screenModel.hasProfile && !screenModel.showsPrivate
                x: page.side
                width: body.width - 2 * page.side
                spacing: 13
                Row {
                    width: parent.width
                    height: 18
                    spacing: 5
                    FFIcon { anchors.verticalCenter: parent.verticalCenter; name: "ri-map-pin-line"; size: 14; color: FFTheme.tertiary }
                    ProfileFitTitle {
                        objectName: "profileAccountLine"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - 19)
                        height: 18
                        text: screenModel.accountTypeText + (screenModel.locationText !== "" ? " · " + screenModel.locationText : "")
                        maxSize: 13
                        minSize: 11
                        weight: 300
                        marqueeSize: 13
                        marqueeWeight: 300
                        color: FFTheme.tertiary
                    }
                }
                FFText {
                    objectName: "profileStreams"
                    text: screenModel.streamsText
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "fontWeight": 300, "color": FFTheme.tertiary })
                }
            Row {
                objectName: "profileDetails"
                spacing: 20
                FFTapArea {
                    objectName: "profilePlayButton"
                    visible: screenModel.hasSongs
                    width: 50; height: 50
                    onActivated: screenModel.togglePlay()
                    Rectangle { anchors.fill: parent; radius: 25; color: "transparent"; border.width: 1.5; border.color: "white" }
                    FFIcon {
                        objectName: "profilePlayIcon"
                        anchors.centerIn: parent
                        visible: !screenModel.playBusy
                        name: screenModel.profilePlaying ? "ri-pause-fill" : "ri-play-fill"
                        size: 18
                        color: "white"
                    }
                    FFSpinner { anchors.centerIn: parent; visible: screenModel.playBusy; width: 15; height: 15 }
                }
                FFTapArea {
                    objectName: "profileQueueButton"
                    width: 26; height: 26
                    anchors.verticalCenter: parent.verticalCenter
                    onActivated: {
                        HapticFeedback.lightImpact()
                        screenModel.toggleQueue()
                    }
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
                    onActivated: {
                        HapticFeedback.lightImpact()
                        screenModel.saveToPlaylist()
                    }
                    FFIcon {
                        anchors.centerIn: parent
                        visible: !screenModel.saveBusy
                        name: "ri-play-list-line"
                        size: 22
                        color: FFTheme.text84
                    }
                    FFSpinner { anchors.centerIn: parent; visible: screenModel.saveBusy; width: 15; height: 15 }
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
                    entityId: (screenModel.profileValue?.entity?.id !== undefined && screenModel.profileValue?.entity?.id !== null) ? screenModel.profileValue?.entity?.id : null
                    entityJSON: (screenModel.profileValue !== undefined && screenModel.profileValue !== null) ? screenModel.profileValue : ({})
                    size: 24
                    ringWidth: 2
                    borderColor: FFTheme.text84
                    iconSize: 11
                    iconColor: FFTheme.text84
                }
            }
            }

            // While the music loads: three shimmering song tiles.
            Flow {
                objectName: "profileMusicLoading"
                visible: screenModel.musicLoading && (screenModel.hasSongs || screenModel.isOwn)
                x: page.side
                width: body.width - 2 * page.side
                spacing: 10
                Repeater {
                    model: parent.visible ? 3 : 0
                    delegate: ListingTilePlaceholderWidget {}
                }
            }

            // The music lists.
            Column {
                id: musicLists
                objectName: "profileMusicLists"
                // The place a dragged song row was last over: [list, row].
                property var dropTarget: null
                x: page.side
                width: parent.width - 2 * page.side
                spacing: 10
                // Lists that come again in a new reading keep their items.
                Repeater {
                    model: screenModel.musicListModel
                    delegate: Column {
                        id: musicList
                        required property profileMusicListRow list
                        required property int index
                        width: parent ? parent.width : 0
                        spacing: 4
                        // Each header with the owner's pill at its right.
                        Item {
                            visible: musicList.list.header === "singles"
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
                            visible: musicList.list.albumsHeader || musicList.list.header === "albums"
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
                        // The album head's model, with the head and gone with it.
                        Repeater {
                            model: musicList.list.header === "album" ? 1 : 0
                            delegate: Item {
                                objectName: "profileAlbumDetails_" + musicList.list.albumId
                                visible: false
                                AlbumDetailsModel {}
                            }
                        }
                        // The album head: a tap plays or pauses the album, a long press or
                        // the more button opens its actions; the owner edits its details,
                        // changes its cover and uploads tracks to it.
                        Item {
                            id: albumHead
                            objectName: "profileAlbumHead_" + musicList.list.albumId
                            visible: musicList.list.header === "album"
                            width: musicList.width
                            height: visible ? headColumn.implicitHeight : 0
                            readonly property bool own: musicList.list.movable
                            FFTapArea {
                                objectName: "profileAlbumPlay_" + musicList.list.albumId
                                anchors.fill: parent
                                onActivated: screenModel.playAlbum(musicList.index)
                                onPressAndHold: screenModel.showAlbumActions(page, musicList.index, true)
                            }
                            Column {
                                id: headColumn
                                width: parent.width
                                spacing: 10
                                Row {
                                    width: parent.width
                                    spacing: 12
                                    // The cover, and under it the owner's looping cover
                                    // video, which plays only while wholly in view.
                                    Item {
                                        id: albumCover
                                        objectName: "profileAlbumCover_" + musicList.list.albumId
                                        width: 100
                                        height: 101
                                        readonly property bool hasVideo: musicList.list.coverVideo !== ""
                                        readonly property real imageHeight: hasVideo ? 50 : 100
                                        property real videoFraction: 0
                                        // With a video under it only the image's top corners are round.
                                        Item {
                                            width: parent.width
                                            height: albumCover.imageHeight
                                            clip: true
                                            FFRoundedImage {
                                                id: albumImage
                                                objectName: "profileAlbumImage_" + musicList.list.albumId
                                                width: parent.width
                                                height: albumCover.imageHeight + (albumCover.hasVideo ? 20 : 0)
                                                radius: 20
                                                asynchronous: true
                                                property bool failed: false
                                                onStatusChanged: if (status === Image.Error) failed = true
                                                readonly property bool usable: musicList.list.cover !== ""
                                                                               && Utils.isImageUrlExtensionCheck(musicList.list.cover)
                                                source: usable && !failed ? musicList.list.cover : "qrc:/ondrix/images/default_music_listing.svg"
                                                sourceSize.width: 200; sourceSize.height: 200
                                                fillMode: Image.PreserveAspectCrop
                                            }
                                            VisualItemPlaceholderWidget {
                                                anchors.fill: parent
                                                borderRadius: 20
                                                visible: albumImage.status === Image.Loading
                                            }
                                        }
                                        // Made only for an album with a cover video.
                                        Repeater {
                                            model: albumCover.hasVideo ? 1 : 0
                                            delegate: Item {
                                                objectName: "profileAlbumVideo_" + musicList.list.albumId
                                                y: albumCover.imageHeight
                                                width: 100
                                                height: 50
                                                clip: true
                                                ListingInlineVideo {
                                                    anchors.fill: parent
                                                    source: musicList.list.coverVideo
                                                    paused: albumCover.videoFraction < 1
                                                }
                                                // The bottom corners rounded by the page's own background.
                                                Rectangle {
                                                    x: -20; y: -60
                                                    width: parent.width + 40
                                                    height: parent.height + 80
                                                    radius: 40
                                                    color: "transparent"
                                                    border.width: 20
                                                    border.color: FFTheme.primaryBackground
                                                }
                                                VisibilityDetector {
                                                    anchors.fill: parent
                                                    onVisibleFractionChanged: fraction => albumCover.videoFraction = fraction
                                                }
                                            }
                                        }
                                        FFSpinner {
                                            objectName: "profileAlbumPlayLoading_" + musicList.list.albumId
                                            visible: musicList.list.playLoading
                                            anchors.centerIn: parent
                                            width: 20; height: 20
                                            color: "white"
                                        }
                                        // The owner's deletes: the image's at the top right, the video's at the bottom right.
                                        FFTapArea {
                                            objectName: "profileAlbumDeleteImage_" + musicList.list.albumId
                                            visible: musicList.list.coverDeletable
                                            anchors.top: parent.top
                                            anchors.right: parent.right
                                            anchors.margins: 4
                                            width: 24; height: 24
                                            onActivated: screenModel.deleteAlbumCover(page, musicList.index, false)
                                            Rectangle { anchors.fill: parent; radius: 12; color: FFTheme.background20Transparent }
                                            FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 14; color: "white" }
                                        }
                                        FFTapArea {
                                            objectName: "profileAlbumDeleteVideo_" + musicList.list.albumId
                                            visible: albumCover.hasVideo
                                            anchors.bottom: parent.bottom
                                            anchors.right: parent.right
                                            anchors.margins: 4
                                            width: 24; height: 24
                                            onActivated: screenModel.deleteAlbumCover(page, musicList.index, true)
                                            Rectangle { anchors.fill: parent; radius: 12; color: FFTheme.background20Transparent }
                                            FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 14; color: "white" }
                                        }
                                    }
                                    // The title (and the owner's edit button), the track line, the year.
                                    Column {
                                        width: parent.width - albumCover.width - albumMore.width - 2 * parent.spacing
                                        spacing: 4
                                        Row {
                                            width: parent.width
                                            spacing: 8
                                            FFText {
                                                objectName: "profileAlbumTitle_" + musicList.list.albumId
                                                width: Math.min(implicitWidth, parent.width - (albumEdit.visible ? albumEdit.width + parent.spacing : 0))
                                                elide: Text.ElideRight
                                                maximumLineCount: 1
                                                text: musicList.list.title
                                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 17, "color": "white" })
                                            }
                                            FFTapArea {
                                                id: albumEdit
                                                objectName: "profileAlbumEdit_" + musicList.list.albumId
                                                visible: albumHead.own
                                                width: 22; height: 22
                                                onActivated: screenModel.editAlbum(page, musicList.index)
                                                FFIcon { anchors.centerIn: parent; name: "ri-edit-line"; size: 16; color: FFTheme.text84 }
                                            }
                                        }
                                        FFText {
                                            objectName: "profileAlbumTrackLine_" + musicList.list.albumId
                                            text: musicList.list.trackLine
                                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.text84 })
                                        }
                                        FFText {
                                            objectName: "profileAlbumYear_" + musicList.list.albumId
                                            visible: musicList.list.year !== ""
                                            text: musicList.list.year
                                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.text84 })
                                        }
                                    }
                                    // The head's more button: the album's actions sheet.
                                    FFTapArea {
                                        id: albumMore
                                        objectName: "profileAlbumMore_" + musicList.list.albumId
                                        width: 32; height: 32
                                        ringRadius: 16
                                        onActivated: screenModel.showAlbumActions(page, musicList.index, false)
                                        FFIcon { anchors.centerIn: parent; name: "ri-more-fill"; size: 20; color: "white" }
                                    }
                                }
                                // Under the cover the owner's "Change Cover"; beside it the
                                // description in full and the owner's track upload at the right.
                                Row {
                                    visible: albumHead.own || musicList.list.description !== ""
                                    width: parent.width
                                    spacing: 12
                                    Item {
                                        id: coverColumn
                                        width: Math.max(100, changeCover.visible ? changeCover.width : 0)
                                        height: changeCover.visible ? changeCover.height : 1
                                        ProfileMusicPill {
                                            id: changeCover
                                            objectName: "profileAlbumChangeCover_" + musicList.list.albumId
                                            visible: albumHead.own
                                            label: "Change Cover"
                                            icon: "ri-image-line"
                                            onActivated: screenModel.changeAlbumCover(page, musicList.index)
                                        }
                                    }
                                    Column {
                                        width: parent.width - coverColumn.width - parent.spacing
                                        spacing: 8
                                        FFText {
                                            objectName: "profileAlbumDescription_" + musicList.list.albumId
                                            visible: musicList.list.description !== ""
                                            width: parent.width
                                            wrapMode: Text.Wrap
                                            text: musicList.list.description
                                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.text84 })
                                        }
                                        Item {
                                            visible: albumHead.own
                                            width: parent.width
                                            height: uploadTracks.height
                                            ProfileMusicPill {
                                                id: uploadTracks
                                                objectName: "profileAlbumUploadTracks_" + musicList.list.albumId
                                                anchors.right: parent.right
                                                label: "Upload tracks to album"
                                                icon: "ri-file-upload-line"
                                                onActivated: screenModel.uploadTracksToAlbum(page, musicList.index)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                        Repeater {
                            model: musicList.list.songs
                            delegate: Item {
                                id: songRow
                                required property profileSongRow modelData
                                required property int index
                                objectName: "profileSong_" + modelData.id
                                width: musicList.width
                                height: songItem.implicitHeight
                                readonly property int listIndex: musicList.index
                                z: songItem.dragging ? 10 : 0
                                // A row dragged over this one takes its place.
                                DropArea {
                                    anchors.fill: parent
                                    onEntered: drag => {
                                        if (drag.source && drag.source.listIndex !== undefined)
                                            musicLists.dropTarget = [songRow.listIndex, songRow.index]
                                    }
                                }
                                // The shared song row; the owner drags it after a long press.
                                SongItemWidget {
                                    id: songItem
                                    objectName: "profileSongPlay_" + songRow.modelData.id
                                    width: parent.width - (moveButtons.visible ? moveButtons.width + 8 : 0)
                                    height: implicitHeight
                                    song: songRow.modelData.listing
                                    contextType: musicList.list.contextType
                                    editable: musicList.list.movable
                                    showSongImage: songRow.modelData.showImage
                                    showSongVideo: songRow.modelData.showVideo
                                    holder: musicList.list.holder as SongRowHolder
                                    dragTarget: musicList.list.movable ? songItem : null
                                    Drag.active: songItem.dragging
                                    Drag.source: songRow
                                    Drag.hotSpot.x: width / 2
                                    Drag.hotSpot.y: height / 2
                                    onDragStarted: musicLists.dropTarget = null
                                    onDragEnded: {
                                        const target = musicLists.dropTarget
                                        songItem.y = 0
                                        musicLists.dropTarget = null
                                        if (target && !(target[0] === songRow.listIndex && target[1] === songRow.index))
                                            screenModel.reorder(songRow.index, songRow.listIndex, target[1], target[0])
                                    }
                                }
                                // The owner's moves by keyboard: one place up or down.
                                Row {
                                    id: moveButtons
                                    visible: musicList.list.movable
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    FFTapArea {
                                        objectName: "profileSongUp_" + songRow.modelData.id
                                        width: 28; height: 28
                                        onActivated: screenModel.moveSong(songRow.listIndex, songRow.index, -1)
                                        FFIcon { anchors.centerIn: parent; name: "ri-arrow-up-s-line"; size: 18 }
                                    }
                                    FFTapArea {
                                        objectName: "profileSongDown_" + songRow.modelData.id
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

            // Below the music lists.
            SongCollaborationsLink {
                x: page.side
                visible: screenModel.isOwn && hasAny
                reload: () => screenModel.refreshMusic()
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
                    topPadding: 15
                    bottomPadding: 15
                    spacing: 15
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
                        visible: text !== ""
                        text: entry.modelData.value
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 16, "fontWeight": 300, "lineHeight": 1.5, "color": FFTheme.text84 })
                    }
                }
            }

            SocialMediaLinksSectionsWidget {
                x: page.side
                width: body.width - 2 * page.side
                screenModel: page.model
                isOwnProfile: screenModel.isOwn
                onEdit: screenModel.editLinks(page, true)
                onLinkActivated: link => screenModel.openSocialLink(page, link)
            }

            // Tab links, the owner's agreement and the gallery link.
            Repeater {
                model: screenModel.tabLinks
                delegate: ProfileSectionLinkWidget {
                    id: tabLink
                    required property profileLinkRow modelData
                    objectName: "profileLink_" + modelData.target
                    x: page.side
                    width: body.width - 2 * page.side
                    title: modelData.title
                    onTriggered: screenModel.openTabLink(tabLink.modelData.target)
                }
            }
            ProfileSectionLinkWidget {
                objectName: "profileArtistAgreementLink"
                visible: screenModel.showArtistAgreementLink
                x: page.side
                width: body.width - 2 * page.side
                title: "Artist Agreement"
                onTriggered: screenModel.showArtistAgreementDropup(page)
            }
            ProfileSectionLinkWidget {
                objectName: "profileGalleryLink"
                visible: screenModel.showGallery
                x: page.side
                width: body.width - 2 * page.side
                title: screenModel.galleryLinkTitle
                onTriggered: screenModel.openGallery()
            }
            // The gallery's photos, then its videos; a block whose first page
            // is empty is dropped until the next start or pull.
            Column {
                id: galleryBlocks
                objectName: "profileGalleryBlocks"
                visible: screenModel.showGallery
                x: page.side
                width: body.width - 2 * page.side
                spacing: 20
                Repeater {
                    model: screenModel.showGallery ? ["photos", "videos"] : []
                    delegate: ProfileScreenGalleryContentWidget {
                        id: block
                        required property string modelData
                        width: galleryBlocks.width
                        type: modelData
                        // Read through the list so the binding follows its changes.
                        visible: screenModel.hiddenGalleryBlocks.length >= 0 && !screenModel.galleryBlockHidden(modelData)
                        profileJSON: screenModel.profileValue
                        onViewerOpenChanged: page.galleryViewerOpen = block.viewerOpen
                        onFirstPageEmpty: screenModel.hideGalleryBlock(block.modelData)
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
    }

    // The header's pinned toolbar: the back button always; as the banner
    // scrolls away, a bar in the page's colour with the title and its marks
    // fades in over it.
    Item {
        id: toolbar
        objectName: "profileToolbar"
        visible: screenModel.hasProfile || screenModel.showsPrivate
        width: parent.width
        height: backButton.y + backButton.height + 10
        readonly property real collapse: Math.max(0, Math.min(1, scroller.contentY / Math.max(1, banner.height - height)))
        Rectangle { anchors.fill: parent; color: FFTheme.primaryBackground; opacity: toolbar.collapse }
        BackButtonWidget {
            id: backButton
            objectName: "profileBackButton"
            translucent: true
            x: page.side
            y: GlobalConstants.isLargeScreen ? 20 : 38
        }
        Row {
            id: toolbarTitle
            objectName: "profileToolbarTitle"
            visible: screenModel.hasProfile && !screenModel.showsPrivate
            opacity: toolbar.collapse
            x: backButton.x + backButton.width + 10
            width: toolbar.width - x - page.side
            anchors.verticalCenter: backButton.verticalCenter
            spacing: 8
            ProfileFitTitle {
                anchors.verticalCenter: parent.verticalCenter
                height: 32
                width: Math.min(implicitWidth, toolbarTitle.width - toolbarMarks.width - toolbarTitle.spacing)
                text: screenModel.title
                maxSize: 23
                minSize: 15
                weight: 500
                marqueeSize: 26
                marqueeWeight: 300
            }
            Row {
                id: toolbarMarks
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                FFIcon { visible: screenModel.featured; name: "ri-star-fill"; size: 20; color: FFTheme.goldenColor }
                FFRoundedImage {
                    visible: screenModel.verified
                    width: 20; height: 20
                    radius: 8
                    source: visible ? "qrc:/ondrix/images/verified_icon.png" : ""
                    sourceSize.width: 40; sourceSize.height: 40
                }
            }
        }
    }
}
