import QtQuick
import QtQuick.Window
import QtMultimedia
import Ondrix.Kit
import Ondrix.Components

// One gallery video with its sound and controls, in a near-black box of the
// window's size: a spinner while it opens, the notice for video-service
// videos, and full screen while the window is wider than tall. Space toggles
// play and pause; the window's own keys (Tab, the back keys) pass on, no
// other key acts while it has the focus.
Item {
    id: root
    objectName: "galleryVideoPlayer"

    // The video's id as text.
    property string videoId
    property bool isOwnVideo: false
    property bool isYouTubeVideo: false
    property string videoUrl

    readonly property GalleryVideoPlayerModel model: playerModel
    readonly property real windowWidth: Window.window ? Window.width : width
    readonly property real windowHeight: Window.window ? Window.height : height

    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onPressed: event => { event.accepted = !FFKeyboard.isWindowKey(event.key, event.modifiers) && playerModel.handleKey(event.key, false) }
    Keys.onReleased: event => { event.accepted = !FFKeyboard.isWindowKey(event.key, event.modifiers) && playerModel.handleKey(event.key, true) }
    onWindowWidthChanged: playerModel.windowMetricsChanged(windowWidth, windowHeight)
    onWindowHeightChanged: playerModel.windowMetricsChanged(windowWidth, windowHeight)

    GalleryVideoPlayerModel {
        id: playerModel
        videoId: root.videoId
        isOwnVideo: root.isOwnVideo
        isYouTubeVideo: root.isYouTubeVideo
        videoUrl: root.videoUrl
        videoOutput: output
        Component.onCompleted: windowMetricsChanged(root.windowWidth, root.windowHeight)
        onVideoIdChanged: root.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: FFTheme.videoBackdrop
    }

    FFSpinner {
        objectName: "galleryVideoLoading"
        visible: playerModel.isLoading
        anchors.centerIn: parent
        width: 35
        height: 35
        strokeWidth: 2
        color: "white"
    }

    Text {
        objectName: "galleryVideoYouTubeNotice"
        visible: !playerModel.isLoading && root.isYouTubeVideo
        anchors.centerIn: parent
        text: "Youtube videos unsupported on the Windows app"
        color: "white"
        font.family: "RocGrotesk"
        font.pixelSize: 13
        font.weight: Font.Light
    }

    Item {
        id: videoBox
        visible: !playerModel.isLoading && !root.isYouTubeVideo && playerModel.hasController
        anchors.centerIn: parent
        width: playerModel.isFullScreen ? root.width : Math.min(root.width, root.height * 16 / 9)
        height: playerModel.isFullScreen ? root.height : width * 9 / 16

        Rectangle {
            anchors.fill: parent
            color: "black"
        }
        VideoOutput {
            id: output
            objectName: "galleryVideoOutput"
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectFit
        }
        VideoPlayerControls {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            playerModel: playerModel
        }
    }
}
