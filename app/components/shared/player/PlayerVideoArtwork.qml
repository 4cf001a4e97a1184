import QtQuick
import QtQuick.Shapes
import Ondrix.Kit
import Ondrix.Components

// The looping video artwork behind a full-screen player, under a diagonal
// shade; it pauses and resumes with the song. The video player's own view
// is used by name when it is present, else the listings' inline video.
Item {
    id: root

    property string url
    property bool playing: false

    readonly property bool namedPlayer: ViewRegistry.contains("CustomVideoPlayerWidget")

    // A layer of its own: the video repaints only itself.
    layer.enabled: url !== ""

    Loader {
        objectName: "videoArtworkSlot"
        anchors.fill: parent
        active: root.url !== ""
        sourceComponent: !active ? null
                         : root.namedPlayer ? ViewRegistry.componentFor("CustomVideoPlayerWidget", root) : inlineVideo
        onLoaded: {
            if (!root.namedPlayer)
                return
            const values = { "videoUrl": root.url, "autoplay": root.playing, "looping": true, "coverFit": false }
            for (const key in values)
                if (key in item)
                    item[key] = values[key]
            if ("paused" in item)
                item.paused = Qt.binding(() => !root.playing)
        }
    }
    Component {
        id: inlineVideo
        ListingInlineVideo {
            source: root.url
            autoplay: root.playing
            looping: true
            paused: !root.playing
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
                GradientStop { position: 0.5; color: "#A8000000" }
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
