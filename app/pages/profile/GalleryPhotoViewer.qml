import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Profile

// The full-window viewer over a gallery: a zoomable photo, or on the videos
// tab the video player; previous and next by buttons or the arrow keys, zoom
// by wheel or pinch, more asked for near the end, Escape or the close
// button.
FocusScope {
    id: viewer
    objectName: "galleryPhotoViewer"
    visible: false
    z: 100

    property GalleryScreenModel gallery: null
    // Photos not of a gallery page (the banner, the picture and its
    // photos), and the banner model that pages more of them in.
    property var photoList: []
    property ProfileBannerModel photoSource: null
    property int index: 0
    readonly property var items: gallery ? gallery.items : (photoSource ? photoSource.photos : photoList)
    readonly property var current: index >= 0 && index < items.length ? items[index] : null
    readonly property bool showsVideos: gallery !== null && gallery.selectedTab === "videos"

    function openAt(model, at) {
        gallery = model
        index = at
        photo.scale = 1
        visible = true
        forceActiveFocus()
    }
    function openPhotos(list, source) {
        gallery = null
        photoList = list
        photoSource = source
        index = 0
        photo.scale = 1
        visible = true
        forceActiveFocus()
    }
    function close() { visible = false; gallery = null; photoSource = null; photoList = [] }
    function step(delta) {
        const next = index + delta
        if (next < 0 || next >= items.length)
            return
        index = next
        photo.scale = 1
        if (index >= items.length - 2) {
            if (gallery)
                gallery.loadMore()
            else if (photoSource)
                photoSource.loadMorePhotos()
        }
    }

    Keys.onEscapePressed: close()
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)
    // The video player keeps the keyboard focus for its space key and takes
    // every key it gets; the viewer's own keys reach it before the player.
    Shortcut { sequence: "Escape"; enabled: viewer.visible && viewer.showsVideos; onActivated: viewer.close() }
    Shortcut { sequence: "Left"; enabled: viewer.visible && viewer.showsVideos; onActivated: viewer.step(-1) }
    Shortcut { sequence: "Right"; enabled: viewer.visible && viewer.showsVideos; onActivated: viewer.step(1) }

    Rectangle { anchors.fill: parent; color: FFTheme.black }

    Image {
        id: photo
        objectName: "galleryViewerImage"
        anchors.centerIn: parent
        width: parent.width
        height: parent.height - 120
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        sourceSize.width: Math.min(2048, width * 2)
        visible: !viewer.showsVideos
        source: viewer.current && !viewer.showsVideos ? viewer.current.url : ""
        PinchHandler { target: photo; minimumScale: 1; maximumScale: 4 }
        WheelHandler {
            onWheel: event => photo.scale = Math.max(1, Math.min(4, photo.scale * (event.angleDelta.y > 0 ? 1.1 : 0.9)))
        }
    }

    // One video at a time; a new one replaces the player's, and closing
    // releases it. Space plays and pauses; the arrows and Escape reach the viewer.
    Loader {
        id: video
        objectName: "galleryViewerVideo"
        anchors.centerIn: parent
        width: parent.width
        height: parent.height - 120
        active: viewer.visible && viewer.showsVideos && viewer.current !== null
        sourceComponent: videoPlayer
    }
    Component { id: videoPlayer; GalleryVideoPlayerWidget {} }
    Binding { target: video.item; property: "isOwnVideo"; value: viewer.gallery !== null && viewer.gallery.isOwner; when: video.item !== null }
    Binding { target: video.item; property: "isYouTubeVideo"; value: viewer.current ? !viewer.current.isStoredVideo : false; when: video.item !== null }
    Binding { target: video.item; property: "videoUrl"; value: viewer.current ? viewer.current.videoUrl : ""; when: video.item !== null }
    // The id last: a new id makes the player open the address it then holds.
    Binding { target: video.item; property: "videoId"; value: viewer.current ? String(viewer.current.id) : ""; when: video.item !== null }

    FFTapArea {
        objectName: "galleryViewerClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20
        width: 40; height: 40
        onActivated: viewer.close()
        Rectangle { anchors.fill: parent; radius: 20; color: FFTheme.background20Transparent }
        FFIcon { anchors.centerIn: parent; name: "ri-close-line"; size: 22 }
    }
    FFTapArea {
        objectName: "galleryViewerPrevious"
        visible: viewer.index > 0
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 20
        width: 40; height: 40
        onActivated: viewer.step(-1)
        Rectangle { anchors.fill: parent; radius: 20; color: FFTheme.background20Transparent }
        FFIcon { anchors.centerIn: parent; name: "ri-arrow-left-s-line"; size: 22 }
    }
    FFTapArea {
        objectName: "galleryViewerNext"
        visible: viewer.index < viewer.items.length - 1
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 20
        width: 40; height: 40
        onActivated: viewer.step(1)
        Rectangle { anchors.fill: parent; radius: 20; color: FFTheme.background20Transparent }
        FFIcon { anchors.centerIn: parent; name: "ri-arrow-right-s-line"; size: 22 }
    }
}
