import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The content of the full-screen player: the turning artwork (or room for
// the video behind), the song with like and actions, volume and the seek
// row, the visualizer, the transport and the neighbour tiles. Space plays or
// pauses and the arrows change songs while it has the focus; every key is
// taken.
FocusScope {
    id: root
    objectName: "fullScreenPlayerContent"

    property bool isDesktopPlayer: false
    readonly property alias contentModel: contentModel

    readonly property real windowWidth: WindowMetrics.windowSize.width > 0 ? WindowMetrics.windowSize.width : width
    readonly property real windowHeight: WindowMetrics.windowSize.height > 0 ? WindowMetrics.windowSize.height : height
    readonly property bool hasVideo: contentModel.videoArtworkUrl !== ""

    focus: true
    implicitWidth: 400
    implicitHeight: 600

    FullScreenPlayerContentModel {
        id: contentModel
        isDesktopPlayer: root.isDesktopPlayer
    }

    Keys.onReleased: (event) => {
        if (!event.isAutoRepeat)
            contentModel.keyReleased(event.key)
        event.accepted = true
    }
    // Tab and the close and back keys are the window's.
    Keys.onPressed: (event) => { event.accepted = !FFKeyboard.isWindowKey(event.key, event.modifiers) }
    Component.onCompleted: forceActiveFocus()

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: root.isDesktopPlayer ? 0.2 * root.windowWidth : 20
        anchors.rightMargin: root.isDesktopPlayer ? 0.2 * root.windowWidth : 20
        anchors.topMargin: root.isDesktopPlayer ? 0.04 * root.windowHeight : 20
        anchors.bottomMargin: root.isDesktopPlayer ? 0.025 * root.windowHeight : 20
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 30)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: flick.width
            y: root.hasVideo ? flick.contentHeight - implicitHeight
                             : Math.max(30, (flick.contentHeight - implicitHeight) / 2)
            spacing: 30

            PlayerCircleArtwork {
                objectName: "fullScreenArtwork"
                visible: !root.hasVideo
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: contentModel.artworkDiameter
                Layout.preferredHeight: contentModel.artworkDiameter
                source: contentModel.artworkSource
                defaultSource: contentModel.defaultArtwork
                rotating: contentModel.rotateArtwork
            }

            // The song.
            ColumnLayout {
                visible: contentModel.hasSong
                Layout.fillWidth: true
                spacing: 15

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Item {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        Text {
                            objectName: "fullScreenLikeButton"
                            visible: !contentModel.isLikeInProgress
                            anchors.centerIn: parent
                            text: Icons.glyph(contentModel.isSongLiked ? "ri-heart-fill" : "ri-heart-line")
                            font.family: Icons.family("ri-heart-fill")
                            font.pixelSize: 20
                            color: "white"
                            FFTapArea { anchors.fill: parent; onActivated: contentModel.likeSong() }
                        }
                        FFSpinner {
                            visible: contentModel.isLikeInProgress
                            anchors.centerIn: parent
                            width: 15; height: 15
                            strokeWidth: 2
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: titleMarquee.implicitHeight
                        Marquee {
                            id: titleMarquee
                            objectName: "fullScreenTitle"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(parent.width, implicitWidth)
                            text: contentModel.title
                            gap: 0.2 * root.windowWidth
                            font.family: "RocGrotesk"
                            font.pixelSize: 25
                            font.weight: 300
                        }
                    }
                    Text {
                        objectName: "fullScreenActionsButton"
                        text: Icons.glyph("ri-more-2-fill")
                        font.family: Icons.family("ri-more-2-fill")
                        font.pixelSize: 20
                        color: "white"
                        FFTapArea { anchors.fill: parent; onActivated: contentModel.openActions() }
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: artistMarquee.implicitHeight
                    Marquee {
                        id: artistMarquee
                        objectName: "fullScreenArtist"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, implicitWidth)
                        text: contentModel.artistName
                        gap: 0.2 * root.windowWidth
                        color: FFTheme.tertiary
                        font.family: "RocGrotesk"
                        font.pixelSize: 16
                        font.weight: 300
                        FFTapArea { anchors.fill: parent; onActivated: contentModel.openArtistProfile() }
                    }
                }
            }

            // Volume, position and the visualizer.
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Text {
                    objectName: "fullScreenVolumeButton"
                    text: Icons.glyph(contentModel.volumeIcon)
                    font.family: Icons.family(contentModel.volumeIcon)
                    font.pixelSize: 20
                    color: "white"
                    FFTapArea { anchors.fill: parent; onActivated: contentModel.muteUnmute() }
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "fullScreenElapsedTime"
                    text: contentModel.songLength(WindowsAudioPlayer.positionMs)
                    font.pixelSize: 11
                    color: "white"
                }
                PositionSeekWidget {
                    Layout.fillWidth: true
                    Layout.maximumWidth: 0.5 * root.windowWidth
                    positionMs: WindowsAudioPlayer.positionMs
                    durationMs: WindowsAudioPlayer.durationMs
                    inactiveColor: FFTheme.accent4
                    trackHeight: 4
                    onSeek: (ms) => contentModel.seek(ms)
                }
                Text {
                    objectName: "fullScreenTotalTime"
                    text: contentModel.songLength(WindowsAudioPlayer.durationMs)
                    font.pixelSize: 11
                    color: "white"
                }
                Item { Layout.fillWidth: true }
                Text {
                    id: visualizerButton
                    objectName: "fullScreenVisualizerButton"
                    visible: contentModel.showVisualizer
                    text: Icons.glyph("ri-headphone-line")
                    font.family: Icons.family("ri-headphone-line")
                    font.pixelSize: 22
                    color: FFTheme.pulseBlue
                    SequentialAnimation on color {
                        running: visualizerButton.FFOnScreen.onScreen
                        loops: Animation.Infinite
                        ColorAnimation { from: FFTheme.pulseBlue; to: FFTheme.amountRed; duration: 1000; easing.type: Easing.InOutQuad }
                        ColorAnimation { from: FFTheme.amountRed; to: FFTheme.pulseBlue; duration: 1000; easing.type: Easing.InOutQuad }
                    }
                    FFTapArea { anchors.fill: parent; onActivated: contentModel.openVisualizer() }
                }
            }

            // The transport.
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Text {
                    objectName: "fullScreenShuffleButton"
                    text: Icons.glyph("ion-ios-shuffle")
                    font.family: Icons.family("ion-ios-shuffle")
                    font.pixelSize: 24
                    color: contentModel.shuffle ? "white" : FFTheme.tertiaryLighter
                    FFTapArea { anchors.fill: parent; onActivated: contentModel.toggleShuffle() }
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "fullScreenPreviousButton"
                    text: Icons.glyph("ion-ios-skip-backward")
                    font.family: Icons.family("ion-ios-skip-backward")
                    font.pixelSize: 24
                    color: FFTheme.tertiaryLighter
                    FFTapArea { anchors.fill: parent; onActivated: contentModel.skipPrevious() }
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    objectName: "fullScreenPlayPauseButton"
                    Layout.preferredWidth: 55
                    Layout.preferredHeight: 55
                    radius: 27.5
                    color: FFTheme.background20Transparent
                    FFSpinner {
                        visible: contentModel.isLoading
                        anchors.centerIn: parent
                        width: 10; height: 10
                        strokeWidth: 2
                    }
                    Text {
                        visible: !contentModel.isLoading
                        anchors.centerIn: parent
                        text: Icons.glyph(contentModel.isPlaying ? "ri-pause-fill" : "ri-play-fill")
                        font.family: Icons.family("ri-pause-fill")
                        font.pixelSize: 20
                        color: "white"
                    }
                    FFTapArea { anchors.fill: parent; onActivated: contentModel.playPause() }
                }
                Item { Layout.fillWidth: true }
                Text {
                    id: nextButton
                    objectName: "fullScreenNextButton"
                    text: Icons.glyph("ion-ios-skip-forward")
                    font.family: Icons.family("ion-ios-skip-forward")
                    font.pixelSize: 24
                    color: FFTheme.tertiaryLighter
                    SequentialAnimation on color {
                        running: contentModel.isSkippingToNextSong && nextButton.FFOnScreen.onScreen
                        loops: Animation.Infinite
                        onRunningChanged: if (!running) nextButton.color = FFTheme.tertiaryLighter
                        ColorAnimation { from: FFTheme.pulseBlue; to: FFTheme.amountRed; duration: 1000; easing.type: Easing.InOutQuad }
                        ColorAnimation { from: FFTheme.amountRed; to: FFTheme.pulseBlue; duration: 1000; easing.type: Easing.InOutQuad }
                    }
                    FFTapArea { anchors.fill: parent; onActivated: contentModel.skipNext() }
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "fullScreenRepeatButton"
                    text: Icons.glyph("ion-ios-repeat")
                    font.family: Icons.family("ion-ios-repeat")
                    font.pixelSize: 24
                    color: contentModel.repeat ? "white" : FFTheme.tertiaryLighter
                    FFTapArea { anchors.fill: parent; onActivated: contentModel.toggleRepeat() }
                }
            }

            // The neighbours.
            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                spacing: 20
                Item {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignBottom
                    implicitHeight: contentModel.hasPrevious ? previousTile.implicitHeight : noPreviousTile.implicitHeight
                    // Both tiles are made once; the one that applies shows.
                    PreviousSongWidget {
                        id: previousTile
                        width: parent.width
                        visible: contentModel.hasPrevious
                        item: contentModel.previousItem
                    }
                    NoPreviousSongWidget {
                        id: noPreviousTile
                        width: parent.width
                        visible: !contentModel.hasPrevious
                    }
                    FFTapArea {
                        anchors.fill: parent
                        enabled: contentModel.hasPrevious
                        onActivated: contentModel.skipPrevious()
                    }
                }
                Text {
                    objectName: "fullScreenQueueButton"
                    visible: contentModel.showQueueIcon
                    Layout.alignment: Qt.AlignBottom
                    text: Icons.glyph("ri-play-list-line")
                    font.family: Icons.family("ri-play-list-line")
                    font.pixelSize: 25
                    color: "white"
                    FFTapArea { anchors.fill: parent; onActivated: contentModel.openPlayQueue() }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignBottom
                    implicitHeight: contentModel.hasNext ? nextTile.implicitHeight : noNextTile.implicitHeight
                    NextSongWidget {
                        id: nextTile
                        width: parent.width
                        visible: contentModel.hasNext
                        item: contentModel.nextItem
                    }
                    NoNextSongWidget {
                        id: noNextTile
                        width: parent.width
                        visible: !contentModel.hasNext
                    }
                    FFTapArea {
                        anchors.fill: parent
                        enabled: contentModel.hasNext
                        onActivated: contentModel.skipNext()
                    }
                }
            }
        }
    }
}
