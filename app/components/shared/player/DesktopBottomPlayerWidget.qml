import QtQuick
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The player bar along the bottom of the desktop layout: the current song on
// the left, the transport and the seek row in the centre, the mode controls
// and the wallet on the right. A tap outside the controls opens the
// full-screen player; Space and the arrow keys act while the bar has focus.
FocusScope {
    id: root
    objectName: "desktopBottomPlayer"

    readonly property bool largeWindow: GlobalConstants.isLargeScreen
    readonly property real verticalPadding: playerModel.showSeekRow ? 10 : 20

    focus: true
    implicitWidth: 1200
    implicitHeight: largeWindow ? content.implicitHeight + 2 * verticalPadding : 0
    visible: largeWindow

    DesktopBottomPlayerModel { id: playerModel }

    Keys.onReleased: (event) => {
        if (!event.isAutoRepeat)
            playerModel.keyReleased(event.key)
        event.accepted = true
    }
    // Tab and the close and back keys are the window's.
    Keys.onPressed: (event) => { event.accepted = !FFKeyboard.isWindowKey(event.key, event.modifiers) }

    onHeightChanged: playerModel.reportHeight(height, largeWindow)
    Component.onCompleted: {
        forceActiveFocus()
        playerModel.reportHeight(height, largeWindow)
    }

    Rectangle { anchors.fill: parent; color: FFTheme.primaryBackground }

    FFTapArea {
        anchors.fill: parent
        onActivated: playerModel.openFullScreenPlayer()
    }

    RowLayout {
        id: content
        visible: root.largeWindow
        anchors.fill: parent
        anchors.leftMargin: 35
        anchors.rightMargin: 20
        anchors.topMargin: root.verticalPadding
        anchors.bottomMargin: root.verticalPadding
        spacing: 0

        // Left zone.
        RowLayout {
            Layout.preferredWidth: content.width / 3
            Layout.maximumWidth: content.width / 3
            spacing: 25

            Item {
                objectName: "playQueueButton"
                implicitWidth: queueButtonRow.implicitWidth
                implicitHeight: queueButtonRow.implicitHeight
                Row {
                    id: queueButtonRow
                    spacing: 4
                    Text {
                        text: Icons.glyph("ri-play-list-line")
                        font.family: Icons.family("ri-play-list-line")
                        font.pixelSize: 24
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: playerModel.queueCount
                        font.pixelSize: 13
                        font.weight: 300
                        color: FFTheme.text7C
                    }
                }
                FFTapArea {
                    anchors.fill: parent
                    onActivated: playerModel.openPlayQueue()
                }
            }

            // The artwork in a circle, turning while it plays, with the
            // shimmer while it loads and the default picture when it fails.
            PlayerCircleArtwork {
                objectName: "playerArtwork"
                visible: playerModel.hasSong
                Layout.preferredWidth: 65
                Layout.preferredHeight: 65
                source: playerModel.artworkSource
                defaultSource: playerModel.defaultArtwork
                rotating: playerModel.rotateArtwork
            }

            ColumnLayout {
                visible: playerModel.hasSong
                Layout.fillWidth: true
                spacing: 2
                Marquee {
                    objectName: "playerTitle"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 18
                    text: playerModel.title
                    gap: root.width * 0.2
                    font.family: "RocGrotesk"
                    font.pixelSize: 13
                    font.weight: 300
                }
                Marquee {
                    objectName: "playerArtist"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 14
                    text: playerModel.artistName
                    gap: root.width * 0.2
                    color: FFTheme.tertiary
                    font.pixelSize: 10
                    font.weight: 300
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.openArtistProfile() }
                }
            }

            Row {
                visible: playerModel.hasSong
                spacing: 10
                Item {
                    width: 18; height: 18
                    Text {
                        objectName: "likeButton"
                        visible: !playerModel.isLikeInProgress
                        anchors.centerIn: parent
                        text: Icons.glyph(playerModel.isSongLiked ? "ri-heart-fill" : "ri-heart-line")
                        font.family: Icons.family("ri-heart-fill")
                        font.pixelSize: 18
                        color: FFTheme.text7C
                        FFTapArea { anchors.fill: parent; onActivated: playerModel.likeSong() }
                    }
                    FFSpinner {
                        visible: playerModel.isLikeInProgress
                        anchors.centerIn: parent
                        width: 15; height: 15
                        strokeWidth: 2
                    }
                }
                Text {
                    visible: playerModel.showReviews
                    text: Icons.glyph("ri-chat-1-line")
                    font.family: Icons.family("ri-chat-1-line")
                    font.pixelSize: 18
                    color: FFTheme.text7C
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.openReviews() }
                }
                Text {
                    objectName: "shareButton"
                    text: Icons.glyph("ri-share-fill")
                    font.family: Icons.family("ri-share-fill")
                    font.pixelSize: 18
                    color: FFTheme.text7C
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.openShareSheet() }
                }
            }
        }

        // Centre zone.
        ColumnLayout {
            Layout.preferredWidth: content.width / 3
            Layout.maximumWidth: content.width / 3
            spacing: 10

            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 40
                Text {
                    objectName: "previousButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Icons.glyph("ion-ios-skip-backward")
                    font.family: Icons.family("ion-ios-skip-backward")
                    font.pixelSize: 20
                    color: FFTheme.text7C
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.skipPrevious() }
                }
                Rectangle {
                    objectName: "playPauseButton"
                    width: 45; height: 45; radius: 50
                    color: FFTheme.background20
                    FFSpinner {
                        visible: playerModel.playButtonBusy
                        anchors.centerIn: parent
                        width: 10; height: 10
                        strokeWidth: 2
                    }
                    Text {
                        visible: !playerModel.playButtonBusy
                        anchors.centerIn: parent
                        text: Icons.glyph(playerModel.isPlaying ? "ri-pause-fill" : "ri-play-fill")
                        font.family: Icons.family("ri-pause-fill")
                        font.pixelSize: 16
                        color: "white"
                    }
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.playPause() }
                }
                Text {
                    objectName: "nextButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Icons.glyph("ion-ios-skip-forward")
                    font.family: Icons.family("ion-ios-skip-forward")
                    font.pixelSize: 20
                    color: FFTheme.text7C
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.skipNext() }
                }
            }

            RowLayout {
                visible: playerModel.showSeekRow
                Layout.fillWidth: true
                spacing: 10
                Text {
                    objectName: "elapsedTime"
                    text: playerModel.songLength(WindowsAudioPlayer.positionMs)
                    font.pixelSize: 11
                    color: FFTheme.tertiaryLighter
                }
                PositionSeekWidget {
                    Layout.fillWidth: true
                    positionMs: WindowsAudioPlayer.positionMs
                    durationMs: WindowsAudioPlayer.durationMs
                    inactiveColor: FFTheme.accent4
                    trackHeight: 4
                    onSeek: (ms) => playerModel.seek(ms)
                }
                Text {
                    objectName: "totalTime"
                    text: playerModel.songLength(WindowsAudioPlayer.durationMs)
                    font.pixelSize: 11
                    color: FFTheme.tertiaryLighter
                }
            }
        }

        // Right zone.
        RowLayout {
            Layout.preferredWidth: content.width / 3
            Layout.maximumWidth: content.width / 3
            spacing: 25
            Item { Layout.fillWidth: true }

            Row {
                visible: playerModel.hasSong
                spacing: 15
                Text {
                    objectName: "visualizerButton"
                    visible: playerModel.showVisualizer
                    text: Icons.glyph("ri-equalizer-line")
                    font.family: Icons.family("ri-equalizer-line")
                    font.pixelSize: 20
                    color: FFTheme.text7C
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.openVisualizer() }
                }
                Text {
                    objectName: "shuffleButton"
                    text: Icons.glyph("ion-ios-shuffle")
                    font.family: Icons.family("ion-ios-shuffle")
                    font.pixelSize: 20
                    color: playerModel.shuffle ? "white" : FFTheme.text7C
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.toggleShuffle() }
                }
                Text {
                    objectName: "repeatButton"
                    text: Icons.glyph("ion-ios-repeat")
                    font.family: Icons.family("ion-ios-repeat")
                    font.pixelSize: 20
                    color: playerModel.repeat ? "white" : FFTheme.text7C
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.toggleRepeat() }
                }
                Text {
                    objectName: "volumeButton"
                    text: Icons.glyph(playerModel.volumeIcon)
                    font.family: Icons.family(playerModel.volumeIcon)
                    font.pixelSize: 20
                    color: FFTheme.text7C
                    FFTapArea { anchors.fill: parent; onActivated: playerModel.muteUnmute() }
                }
            }

            // The whole block opens the wallet history.
            Item {
                implicitWidth: walletBlockItem.implicitWidth
                implicitHeight: walletBlockItem.implicitHeight
                Row {
                    id: walletBlockItem
                    objectName: "walletBlock"
                    spacing: 10
                    FFSpinner {
                        visible: !playerModel.walletLoaded
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15; height: 15
                        strokeWidth: 2
                    }
                    Column {
                        visible: playerModel.walletLoaded
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        Text {
                            anchors.right: parent.right
                            text: playerModel.balanceText
                            font.family: "NotoSans"
                            font.pixelSize: 11
                            font.weight: 300
                            color: "white"
                        }
                        Text {
                            anchors.right: parent.right
                            text: playerModel.dollarText
                            font.pixelSize: 10
                            font.weight: 300
                            color: FFTheme.tertiary
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Icons.glyph("ion-ios-wallet")
                        font.family: Icons.family("ion-ios-wallet")
                        font.pixelSize: 24
                        color: "white"
                    }
                }
                FFTapArea {
                    objectName: "walletBlockTapArea"
                    anchors.fill: parent
                    onActivated: playerModel.openWalletSheet()
                }
            }
        }
    }
}
