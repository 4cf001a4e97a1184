import QtQuick
import QtQuick.Shapes
import Ondrix.Kit
import Ondrix.Components

// The looping video artwork behind a full-screen player, under a diagonal
// shade; it pauses and resumes with the song, in the video player's own view.
Item {
    id: root

    property string url
    property bool playing: false

    // Cropped to its box; no layer, which the software renderer would draw
    // again, whole, on every frame the window paints.
    clip: url !== ""

    Loader {
        objectName: "videoArtworkSlot"
        anchors.fill: parent
        active: root.url !== ""
        sourceComponent: active ? videoPlayer : null
    }
    Component {
        id: videoPlayer
        CustomVideoPlayerWidget {
            id: video
            // The loader's parent: the artwork this video plays in.
            readonly property PlayerVideoArtwork artwork: video.parent ? video.parent.parent as PlayerVideoArtwork : null
            videoUrl: (video.artwork?.url !== undefined && video.artwork?.url !== null) ? video.artwork?.url : ""
            // Read when the video opens; later the song's pauses follow
            // through `paused`.
            autoplay: (video.artwork?.playing !== undefined && video.artwork?.playing !== null) ? video.artwork?.playing : false
            looping: true
            coverFit: false
            paused: !((video.artwork?.playing !== undefined && video.artwork?.playing !== null) ? video.artwork?.playing : false)
        }
    }

    Shape {
        anchors.fill: parent
        visible: root.url !== ""
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: root.width; y2: root.height
                GradientStop { position: 0; color: FFTheme.transparent }
                GradientStop { position: 0.5; color: FFTheme.artworkShade }
                GradientStop { position: 1; color: FFTheme.primaryBackground }
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }
}
