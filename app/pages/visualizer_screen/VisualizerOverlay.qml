import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.VisualizerScreen

// The controls over the visualizer page: presets, the song with its like and
// more controls, the position and volume, the transport and the neighbours.
Item {
    id: root
    objectName: "visualizerOverlay"

    property MobileVisualizerScreenModel screenModel: null
    // The playing song, or null.
    property var song: null
    // The tiles' song while there is no model.
    property song noSong

    readonly property bool hasSong: song !== null && song !== undefined && typeof song === "object"
    readonly property color grey: FFTheme.tertiaryLighter

    opacity: visible ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 300 } }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0.0; color: FFTheme.transparent }
            GradientStop { position: 1.0; color: FFTheme.bottomShade }
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        spacing: 14

        Rectangle {
            objectName: "visualizerPresetBar"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: presetRow.implicitWidth + 24
            implicitHeight: 40
            radius: 20
            color: FFTheme.translucentWhite
            Row {
                id: presetRow
                anchors.centerIn: parent
                spacing: 16
                FFIcon {
                    objectName: "visualizerPreviousPreset"
                    visible: root.screenModel && root.screenModel.canLoadPreviousPreset
                    name: "ri-arrow-left-s-line"
                    FFTapArea { anchors.fill: parent; onActivated: root.screenModel.loadPreviousVisualizerPreset() }
                }
                FFIcon {
                    objectName: "visualizerNextPreset"
                    name: "ri-arrow-right-s-line"
                    FFTapArea { anchors.fill: parent; onActivated: root.screenModel.loadNextVisualizerPreset() }
                }
                Text {
                    objectName: "visualizerShuffle"
                    text: Icons.glyph("ion-ios-shuffle")
                    font.family: Icons.family("ion-ios-shuffle")
                    font.pixelSize: 20
                    color: root.screenModel && root.screenModel.isVisualizerShuffleOn ? FFTheme.amountRed : root.grey
                    FFTapArea { anchors.fill: parent; onActivated: root.screenModel.shuffleVisualizer() }
                }
            }
        }

        RowLayout {
            visible: root.hasSong
            Layout.fillWidth: true
            spacing: 10
            Item {
                implicitWidth: 24
                implicitHeight: 24
                FFIcon {
                    objectName: "visualizerLike"
                    visible: !(root.screenModel && root.screenModel.isLikeInProgress)
                    name: root.hasSong && root.song.fanned === true ? "ri-heart-fill" : "ri-heart-line"
                    FFTapArea { anchors.fill: parent; onActivated: root.screenModel.likeSong() }
                }
                FFSpinner {
                    visible: root.screenModel && root.screenModel.isLikeInProgress
                    anchors.fill: parent
                    color: "white"
                }
            }
            VisualizerSongLine {
                objectName: "visualizerTitle"
                Layout.fillWidth: true
                value: root.hasSong ? (root.song.title || "") : ""
                pixelSize: 25
                textColor: "white"
                gap: root.width * 0.2
            }
            Text {
                objectName: "visualizerMore"
                text: Icons.glyph("ri-more-fill")
                font.family: Icons.family("ri-more-fill")
                color: "white"
                font.pixelSize: 24
                FFTapArea { anchors.fill: parent; onActivated: root.screenModel.openPlayerActions(root) }
            }
        }
        VisualizerSongLine {
            objectName: "visualizerArtist"
            visible: root.hasSong
            Layout.fillWidth: true
            value: root.hasSong ? (root.song.artistName || "") : ""
            pixelSize: 16
            textColor: root.grey
            gap: root.width * 0.2
            FFTapArea { anchors.fill: parent; onActivated: root.screenModel.openArtistProfile() }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            Text {
                text: root.screenModel ? root.screenModel.formattedLength(WindowsAudioPlayer.positionMs) : "00:00"
                color: root.grey
                font.pixelSize: 11
            }
            PositionSeekWidget {
                objectName: "visualizerSeekBar"
                Layout.preferredWidth: root.width / 2
                positionMs: WindowsAudioPlayer.positionMs
                durationMs: WindowsAudioPlayer.durationMs
                inactiveColor: FFTheme.accent4
                trackHeight: 4
                onSeek: ms => { HapticFeedback.lightImpact(); PlayerActions.seek(ms) }
            }
            Text {
                text: root.screenModel ? root.screenModel.formattedLength(WindowsAudioPlayer.durationMs) : "00:00"
                color: root.grey
                font.pixelSize: 11
            }
            Text {
                objectName: "visualizerVolume"
                readonly property string level: root.screenModel ? root.screenModel.volumeLevel(MusicPlayState.currentVolume) : "high"
                text: Icons.glyph(level === "muted" ? "ion-ios-volume-off" : level === "low" ? "ion-ios-volume-mute" : level === "medium" ? "ion-ios-volume-low" : "ion-ios-volume-high")
                font.family: Icons.family("ion-ios-volume-high")
                color: "white"
                font.pixelSize: 18
                FFTapArea { anchors.fill: parent; onActivated: { HapticFeedback.lightImpact(); PlayerActions.muteUnmute() } }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "visualizerPlayerShuffle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Icons.glyph("ion-ios-shuffle")
                font.family: Icons.family("ion-ios-shuffle")
                font.pixelSize: 22
                color: MusicPlayState.shuffle ? "white" : root.grey
                FFTapArea { anchors.fill: parent; onActivated: { HapticFeedback.lightImpact(); PlayerActions.toggleShuffle() } }
            }
            Text {
                objectName: "visualizerPrevious"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Icons.glyph("ion-ios-skip-backward")
                font.family: Icons.family("ion-ios-skip-backward")
                font.pixelSize: 22
                color: "white"
                FFTapArea { anchors.fill: parent; onActivated: { HapticFeedback.lightImpact(); PlayerActions.skipPrevious() } }
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: 55
                Rectangle {
                    objectName: "visualizerPlayPause"
                    anchors.centerIn: parent
                    width: 55
                    height: 55
                    radius: 27.5
                    color: "white"
                    FFSpinner {
                        visible: MusicPlayState.isLoading
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        color: "black"
                    }
                    FFIcon {
                        visible: !MusicPlayState.isLoading
                        anchors.centerIn: parent
                        name: MusicPlayState.isPlaying ? "ri-pause-fill" : "ri-play-fill"
                        color: "black"
                        size: 28
                    }
                    FFTapArea {
                        objectName: "visualizerPlayPauseTapArea"
                        anchors.fill: parent
                        ringRadius: width / 2
                        onActivated: {
                            if (MusicPlayState.isLoading)
                                return
                            HapticFeedback.lightImpact()
                            PlayerActions.playOrPauseSong()
                        }
                    }
                }
            }
            Text {
                id: visualizerNext
                objectName: "visualizerNext"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Icons.glyph("ion-ios-skip-forward")
                font.family: Icons.family("ion-ios-skip-forward")
                font.pixelSize: 22
                color: MusicPlayState.isSkippingToNextSong ? skipColor : root.grey
                property color skipColor: FFTheme.pulseBlue
                SequentialAnimation on skipColor {
                    running: MusicPlayState.isSkippingToNextSong && visualizerNext.FFOnScreen.onScreen
                    loops: Animation.Infinite
                    ColorAnimation { to: FFTheme.amountRed; duration: 1000; easing.type: Easing.InOutQuad }
                    ColorAnimation { to: FFTheme.pulseBlue; duration: 1000; easing.type: Easing.InOutQuad }
                }
                FFTapArea { anchors.fill: parent; onActivated: { HapticFeedback.lightImpact(); PlayerActions.skipNext() } }
            }
            Text {
                objectName: "visualizerRepeat"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Icons.glyph("ion-ios-repeat")
                font.family: Icons.family("ion-ios-repeat")
                font.pixelSize: 22
                color: MusicPlayState.repeat ? "white" : root.grey
                FFTapArea { anchors.fill: parent; onActivated: { HapticFeedback.lightImpact(); PlayerActions.toggleRepeat() } }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            PreviousSongWidget {
                objectName: "visualizerPreviousTile"
                Layout.fillWidth: true
                visible: root.screenModel !== null && root.screenModel.hasPreviousItem
                item: root.screenModel !== null ? root.screenModel.previousItem : root.noSong
            }
            FFIcon {
                objectName: "visualizerQueue"
                name: "ri-play-list-add-line"
                FFTapArea { anchors.fill: parent; onActivated: root.screenModel.openPlayQueue() }
            }
            NextSongWidget {
                objectName: "visualizerNextTile"
                Layout.fillWidth: true
                visible: root.screenModel !== null && root.screenModel.hasNextItem
                item: root.screenModel !== null ? root.screenModel.nextItem : root.noSong
            }
        }
    }

    // One centred line that shrinks down to 12 before it would overflow; a
    // line still too long at 12 scrolls as a marquee.
    component VisualizerSongLine: Item {
        id: line
        property string value
        property real pixelSize: 16
        property color textColor: "white"
        property real gap: 0
        readonly property bool overflows: smallest.advanceWidth > line.width

        implicitHeight: line.pixelSize + 8

        TextMetrics {
            id: smallest
            font.family: "RocGrotesk"
            font.pixelSize: 12
            text: line.value
        }
        Text {
            anchors.fill: parent
            visible: !line.overflows
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: line.value
            color: line.textColor
            font.family: "RocGrotesk"
            font.pixelSize: line.pixelSize
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            maximumLineCount: 1
        }
        Marquee {
            objectName: "songLineMarquee"
            anchors.fill: parent
            visible: line.overflows
            text: line.overflows ? line.value : ""
            gap: line.gap
            startDelay: 1000
            scrollDuration: 15000
            restartDelay: 5000
            color: line.textColor
            font.family: "RocGrotesk"
            font.pixelSize: 12
        }
    }
}
