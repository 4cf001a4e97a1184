pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Profile

// A profile's gallery: the Photos and Videos tabs (by tap or a sideways
// swipe), the grid paged as it scrolls, pull to refresh, the photo viewer on
// a tap, a photo's long press (make it the profile picture), and for the
// owner the upload buttons, delete and a video's title sheet.
CustomPageScaffold {
    id: page
    objectName: "galleryScreen"

    readonly property string routeName: RouteNames.gallery
    property var profileJSON: null
    property string profileKeyword
    readonly property alias model: galleryModel
    readonly property alias grid: grid

    pageKey: routeName
    pageName: routeName
    appBar: titleBar
    showBottomNavigationBar: !viewer.visible
    onTap: unfocusNode.forceActiveFocus()

    GalleryScreenModel {
        id: galleryModel
        view: page
        profileJSON: page.profileJSON
        profileKeyword: page.profileKeyword
    }

    SubtitleAppBarWidget {
        id: titleBar
        title: "Gallery"
        subTitle: galleryModel.subtitle
    }
    Item { id: unfocusNode; width: 0; height: 0 }

    // A new orientation gives a new page size.
    readonly property bool landscape: width > height
    onLandscapeChanged: galleryModel.updatePageSize()

    readonly property real cardRadius: GlobalConstants.isLargeScreen ? 16 : 14
    readonly property real side: GlobalConstants.pageLeftRightPadding
    readonly property real cardWidth: GlobalConstants.standardListingCardWidth
    readonly property int columns: Math.max(1, Math.floor((width - 2 * side - 7) / cardWidth))

    Row {
        id: tabs
        x: page.side
        height: 45
        spacing: 15
        Repeater {
            model: ["photos", "videos"]
            delegate: FFTapArea {
                id: tab
                required property string modelData
                objectName: "galleryTab_" + modelData
                width: tabLabel.implicitWidth + 24
                height: 34
                onActivated: galleryModel.selectTab(modelData)
                Rectangle {
                    anchors.fill: parent
                    radius: 17
                    color: galleryModel.selectedTab === tab.modelData ? FFTheme.darkerPrimary : FFTheme.inputFieldBackground
                }
                FFText { id: tabLabel; anchors.centerIn: parent; text: tab.modelData === "photos" ? "Photos" : "Videos" }
            }
        }
    }

    GridView {
        id: grid
        objectName: "galleryGrid"
        anchors.top: tabs.bottom
        anchors.bottom: ownerBar.visible ? ownerBar.top : parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: page.side
        anchors.rightMargin: page.side
        clip: true
        cellWidth: Math.floor(width / page.columns)
        cellHeight: galleryModel.selectedTab === "photos" ? cellWidth : cellWidth + 50
        cacheBuffer: 0
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: galleryModel.rows
        ScrollBar.vertical: ScrollBar {}
        onAtYEndChanged: if (atYEnd && count > 0) galleryModel.loadMore()
        // A page that does not fill the window leaves the grid at its end: the next one is asked for.
        onCountChanged: if (atYEnd && count > 0) galleryModel.loadMore()
        onContentHeightChanged: if (atYEnd && count > 0) galleryModel.loadMore()
        onVerticalOvershootChanged: if (verticalOvershoot < -80 && !galleryModel.loading) galleryModel.refresh()

        DragHandler {
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: if (!active) galleryModel.swipe(centroid.velocity.x)
        }

        readonly property bool videos: galleryModel.selectedTab === "videos"

        // A grid view makes each card anew as it scrolls in (it does not
        // reuse them), so a card holds only what its tab and viewer need:
        // the video parts and the owner's buttons are made where they show.
        delegate: Item {
            id: card
            required property int index
            required property string url
            required property string title
            required property int viewCount
            required property bool hasViewCount
            required property string videoUrl
            required property bool storedVideo
            required property string thumbnail
            objectName: "galleryCard_" + index
            width: grid.cellWidth
            height: grid.cellHeight
            readonly property real pictureHeight: grid.videos ? openArea.height - 50 : openArea.height
            readonly property string defaultArtwork: "qrc:/ondrix/images/default_music_listing.svg"
            FFTapArea {
                id: openArea
                objectName: "galleryCardOpen_" + card.index
                anchors.fill: parent
                anchors.margins: 3.5
                onActivated: viewer.openAt(galleryModel, card.index)
                // Anyone's photo; the platform decides whether it may
                // become the signed-in user's picture.
                onPressAndHold: if (!grid.videos) galleryModel.openSetPictureSheet(page, card.index)
                FFRoundedImage {
                    id: picture
                    objectName: "galleryCardPicture_" + card.index
                    visible: !grid.videos
                    width: parent.width
                    height: card.pictureHeight
                    radius: page.cardRadius
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    // Decoded at the size drawn, never at the file's own.
                    sourceSize.width: grid.cellWidth * 2; sourceSize.height: grid.cellWidth * 2
                    property bool failed: false
                    onStatusChanged: if (status === Image.Error) failed = true
                    source: grid.videos ? "" : card.url === "" || failed ? card.defaultArtwork : card.url
                }
            }
            // Each a Repeater of one, which bound components allow where a
            // Loader made after the card is refused.
            Repeater {
                model: grid.videos ? 1 : 0
                delegate: Item {
                    id: videoParts
                    x: openArea.x
                    y: openArea.y
                    width: openArea.width
                    height: openArea.height
                    readonly property bool showsFile: card.storedVideo && card.videoUrl !== ""
                    Item {
                        id: thumb
                        width: parent.width
                        height: card.pictureHeight
                        clip: true
                        // No source: the artwork fitted inside.
                        Image {
                            objectName: "galleryVideoArtwork_" + card.index
                            anchors.fill: parent
                            visible: !videoParts.showsFile && (card.thumbnail === "" || linked.status === Image.Error)
                            fillMode: Image.PreserveAspectFit
                            source: visible ? card.defaultArtwork : ""
                        }
                        FFRoundedImage {
                            id: linked
                            objectName: "galleryVideoThumbnail_" + card.index
                            anchors.fill: parent
                            visible: !videoParts.showsFile && card.thumbnail !== "" && status !== Image.Error
                            radius: page.cardRadius
                            asynchronous: true
                            sourceSize.width: grid.cellWidth * 2
                            source: !videoParts.showsFile ? card.thumbnail : ""
                        }
                        // An uploaded file shows its own still picture.
                        Repeater {
                            model: videoParts.showsFile ? 1 : 0
                            delegate: CustomVideoPlayerWidget {
                                objectName: "galleryVideoFrame_" + card.index
                                videoUrl: card.videoUrl
                                videoWidth: thumb.width
                                videoHeight: thumb.height
                                autoplay: false
                                looping: false
                                paused: false
                                coverFit: true
                            }
                        }
                        Rectangle {
                            objectName: "galleryVideoPlayBadge_" + card.index
                            anchors.centerIn: parent
                            width: GlobalConstants.isLargeScreen ? 50 : 30
                            height: width
                            radius: width / 2
                            color: "transparent"
                            border.width: 1.5
                            border.color: "white"
                            FFIcon { anchors.centerIn: parent; name: "ri-play-fill"; size: 16; color: "white" }
                        }
                    }
                    Row {
                        y: card.pictureHeight + 6
                        width: parent.width
                        spacing: 5
                        FFText {
                            objectName: "galleryVideoTitle_" + card.index
                            width: parent.width - (galleryModel.isOwner ? 26 : 0)
                            elide: Text.ElideRight
                            text: card.title
                        }
                        Repeater {
                            model: galleryModel.isOwner ? 1 : 0
                            delegate: FFTapArea {
                                objectName: "galleryCardTitle_" + card.index
                                width: 20; height: 20
                                onActivated: galleryModel.openTitleSheet(page, card.index)
                                FFIcon { anchors.centerIn: parent; name: "ri-edit-line"; size: 16; color: "white" }
                            }
                        }
                    }
                    FFText {
                        objectName: "galleryVideoViews_" + card.index
                        visible: card.hasViewCount
                        y: card.pictureHeight + 28
                        width: parent.width
                        elide: Text.ElideRight
                        text: card.viewCount + " views"
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 11, "fontWeight": 300, "color": FFTheme.text84 })
                    }
                }
            }
            Repeater {
                model: galleryModel.isOwner ? 1 : 0
                delegate: FFTapArea {
                    objectName: "galleryCardDelete_" + card.index
                    x: card.width - width - 10
                    y: 10
                    width: 28; height: 28
                    onActivated: galleryModel.askToDelete(page, card.index)
                    Rectangle { anchors.fill: parent; radius: 14; color: FFTheme.background20Transparent }
                    FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 16; color: "white" }
                }
            }
        }
    }

    FFText {
        objectName: "galleryEmpty"
        visible: !galleryModel.loading && galleryModel.count === 0
        anchors.centerIn: parent
        text: galleryModel.emptyText
    }
    FFSpinner {
        objectName: "galleryLoading"
        visible: galleryModel.loading
        anchors.centerIn: parent
        width: 28; height: 28
    }

    Row {
        id: ownerBar
        objectName: "galleryOwnerBar"
        visible: !galleryModel.loading && galleryModel.isOwner
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: page.side
        spacing: 10
        Repeater {
            model: galleryModel.selectedTab === "photos"
                   ? [{ key: "photos", label: "Add Photos" }]
                   : [{ key: "youtube", label: "YouTube Video" }, { key: "videos", label: "Video File" }]
            delegate: FFTapArea {
                id: upload
                required property var modelData
                objectName: "galleryUpload_" + modelData.key
                width: uploadLabel.implicitWidth + 50
                height: 40
                onActivated: galleryModel.openUpload(page, modelData.key)
                Rectangle { anchors.fill: parent; radius: 20; color: FFTheme.darkerPrimary }
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    FFIcon { name: "ri-file-upload-line"; size: 18 }
                    FFText { id: uploadLabel; text: upload.modelData.label }
                }
            }
        }
    }

    GalleryPhotoViewer {
        id: viewer
        anchors.fill: parent
    }
}
