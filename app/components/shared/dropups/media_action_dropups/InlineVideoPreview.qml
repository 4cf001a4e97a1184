import QtQuick
import QtMultimedia
import Ondrix.Components

// A silent video that plays by itself in a loop, cropped to its box, with no
// controls. `paused` pauses a playing video and resumes a paused one. The
// player is made only once there is something to play, and has no audio
// output at all.
Item {
    id: root

    property string source
    property bool paused: false

    clip: true

    Loader {
        id: playerLoader
        anchors.fill: parent
        active: root.source.length > 0
        sourceComponent: Item {
            id: holder
            // The loader's parent: the preview this player plays in.
            readonly property InlineVideoPreview preview: holder.parent ? holder.parent.parent as InlineVideoPreview : null
            MediaPlayer {
                id: mediaPlayer
                source: (holder.preview?.source !== undefined && holder.preview?.source !== null) ? holder.preview?.source : ""
                loops: MediaPlayer.Infinite
                videoOutput: output
            }
            VideoOutput {
                id: output
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectCrop
            }
            Component.onCompleted: if (holder.preview && !holder.preview.paused) mediaPlayer.play()
            Connections {
                target: holder.preview
                function onPausedChanged() {
                    if (holder.preview.paused && mediaPlayer.playbackState === MediaPlayer.PlayingState)
                        mediaPlayer.pause()
                    else if (!holder.preview.paused && mediaPlayer.playbackState === MediaPlayer.PausedState)
                        mediaPlayer.play()
                }
            }
            // The player lets go of its output before either goes.
            Component.onDestruction: {
                mediaPlayer.stop()
                mediaPlayer.videoOutput = null
            }
        }
    }
}
