import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components

// The playback controls over a full-screen video: play or pause, the
// position with a seek bar, and the times. They show while the pointer is
// over the video or the video is paused.
Item {
    id: root

    property VideoScreenPlayerModel playerModel: null

    readonly property bool playing: playerModel !== null && playerModel.isPlaying
    height: 48

    Rectangle {
        anchors.fill: parent
        color: FFTheme.controlScrim
        visible: bar.visible
    }

    Row {
        id: bar
        objectName: "videoPlayerControls"
        visible: root.playerModel !== null && root.playerModel.hasController
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        FFIcon {
            objectName: "videoPlayPauseButton"
            anchors.verticalCenter: parent.verticalCenter
            name: root.playing ? "ri-pause-fill" : "ri-play-fill"
            size: 28
            color: "white"
            TapHandler { onTapped: root.playerModel.playPauseVideoAction() }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            color: "white"
            font.pixelSize: 12
            text: root.playerModel ? root.playerModel.positionText : ""
        }
        Slider {
            id: seekBar
            objectName: "videoSeekBar"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, bar.width - 200)
            from: 0
            to: root.playerModel ? Math.max(1, root.playerModel.durationMs) : 1
            value: pressed ? value : (root.playerModel ? root.playerModel.positionMs : 0)
            onPressedChanged: if (!pressed && root.playerModel) root.playerModel.seekTo(Math.round(value))
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            color: "white"
            font.pixelSize: 12
            text: root.playerModel ? root.playerModel.durationText : ""
        }
    }
}
