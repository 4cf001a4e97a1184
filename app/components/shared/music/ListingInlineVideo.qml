import QtQuick
import QtMultimedia
import Ondrix.Kit

// Video artwork without sound or controls, cropped to cover its box. With
// `paused` it pauses a playing video and resumes a paused one.
Item {
    id: root

    property url source
    property bool autoplay: true
    property bool looping: true
    property bool paused: false

    clip: true
    // The software renderer draws no VideoOutput: the frames go to a picture there.
    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software

    MediaPlayer {
        id: player
        source: root.source
        loops: root.looping ? MediaPlayer.Infinite : 1
        videoOutput: root.software ? frames.videoSink : output
        onSourceChanged: if (root.autoplay && !root.paused && String(root.source).length > 0) player.play()
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        visible: !root.software
        fillMode: VideoOutput.PreserveAspectCrop
    }
    FFVideoFrames {
        id: frames
        objectName: "inlineVideoFrames"
        anchors.fill: parent
        visible: root.software
    }

    onPausedChanged: {
        if (root.paused && player.playbackState === MediaPlayer.PlayingState)
            player.pause()
        else if (!root.paused && player.playbackState === MediaPlayer.PausedState)
            player.play()
    }

    Component.onCompleted: if (root.autoplay && !root.paused && String(root.source).length > 0) player.play()
}
