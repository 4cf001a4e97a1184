import QtQuick
import QtMultimedia

// Video artwork without sound or controls, cropped to cover its box. With
// `paused` it pauses a playing video and resumes a paused one.
Item {
    id: root

    property url source
    property bool autoplay: true
    property bool looping: true
    property bool paused: false

    clip: true

    MediaPlayer {
        id: player
        source: root.source
        loops: root.looping ? MediaPlayer.Infinite : 1
        videoOutput: output
        onSourceChanged: if (root.autoplay && !root.paused && String(root.source).length > 0) player.play()
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    onPausedChanged: {
        if (root.paused && player.playbackState === MediaPlayer.PlayingState)
            player.pause()
        else if (!root.paused && player.playbackState === MediaPlayer.PausedState)
            player.play()
    }

    Component.onCompleted: if (root.autoplay && !root.paused && String(root.source).length > 0) player.play()
}
