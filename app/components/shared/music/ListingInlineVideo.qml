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
        onSourceChanged: if (root.autoplay && !root.paused && source.toString().length > 0) play()
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    onPausedChanged: {
        if (paused && player.playbackState === MediaPlayer.PlayingState)
            player.pause()
        else if (!paused && player.playbackState === MediaPlayer.PausedState)
            player.play()
    }

    Component.onCompleted: if (autoplay && !paused && source.toString().length > 0) player.play()
}
