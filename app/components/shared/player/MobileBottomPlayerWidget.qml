import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The floating player of narrow windows: a rounded card with the turning
// artwork, the song, like, next, actions and play/pause, and a thin seek row.
// A tap opens the full-screen sheet; a sideways swipe dismisses it, and the
// collapsed bubble stands in for it. The shell places and drags it.
Item {
    id: root
    objectName: "mobileBottomPlayer"

    readonly property alias playerModel: playerModel
    readonly property real windowWidth: WindowMetrics.windowSize.width > 0 ? WindowMetrics.windowSize.width : width

    implicitWidth: 400
    implicitHeight: playerModel.dismissed ? 0 : 72 + 10
    visible: !playerModel.dismissed

    MobileBottomPlayerModel { id: playerModel }

    // The swipe wrapper: the card follows the finger sideways and slides out
    // past the threshold.
    Item {
        id: swipe
        objectName: "mobilePlayerSwipe"
        width: parent.width
        height: parent.height

        Item {
            id: card
            objectName: "mobilePlayerCard"
            visible: playerModel.hasSong
            x: 10 + swipeDrag.offset
            y: 5
            width: swipe.width - 20
            height: 72

            Behavior on x { enabled: !swipeDrag.active; NumberAnimation { duration: 200 } }

            // Shadows: the cover colour above, black below.
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: -3
                radius: 45
                color: Qt.rgba(playerModel.coverColor.r, playerModel.coverColor.g, playerModel.coverColor.b, 0.4)
            }
            Rectangle {
                anchors.fill: parent
                anchors.bottomMargin: -3
                radius: 45
                color: FFTheme.artworkDim
            }
            Rectangle {
                anchors.fill: parent
                radius: 45
                gradient: Gradient {
                    GradientStop { position: 0; color: playerModel.coverColor }
                    GradientStop { position: 1; color: FFTheme.primaryBackground }
                }
            }

            FFTapArea {
                objectName: "mobilePlayerTapArea"
                anchors.fill: parent
                onActivated: playerModel.openFullScreenPlayer()
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 18
                anchors.topMargin: 5
                anchors.bottomMargin: 5
                spacing: 15

                PlayerCircleArtwork {
                    objectName: "mobilePlayerArtwork"
                    Layout.preferredWidth: 50
                    Layout.preferredHeight: 50
                    source: playerModel.artworkSource
                    defaultSource: playerModel.defaultArtwork
                    rotating: playerModel.rotateArtwork
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 2

                    Marquee {
                        objectName: "mobilePlayerTitle"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 18
                        text: playerModel.title
                        gap: 0.2 * root.windowWidth
                        font.family: "RocGrotesk"
                        font.pixelSize: 13
                        font.weight: 300
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 5
                        Marquee {
                            objectName: "mobilePlayerArtist"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 14
                            text: playerModel.artistName
                            gap: 0.2 * root.windowWidth
                            color: FFTheme.tertiary
                            font.family: "RocGrotesk"
                            font.pixelSize: 10
                            font.weight: 300
                        }
                        Row {
                            spacing: 8
                            Item {
                                width: 20; height: 24
                                Text {
                                    objectName: "mobileLikeButton"
                                    visible: !playerModel.isLikeInProgress
                                    anchors.centerIn: parent
                                    text: Icons.glyph(playerModel.isSongLiked ? "ri-heart-fill" : "ri-heart-line")
                                    font.family: Icons.family("ri-heart-fill")
                                    font.pixelSize: 20
                                    color: FFTheme.tertiaryLighter
                                }
                                FFSpinner {
                                    visible: playerModel.isLikeInProgress
                                    anchors.centerIn: parent
                                    width: 15; height: 15
                                    strokeWidth: 2
                                }
                                FFTapArea { anchors.fill: parent; onActivated: playerModel.likeSong() }
                            }
                            Text {
                                objectName: "mobileNextButton"
                                text: Icons.glyph("ri-skip-right-line")
                                font.family: Icons.family("ri-skip-right-line")
                                font.pixelSize: 24
                                color: FFTheme.tertiaryLighter
                                FFTapArea { anchors.fill: parent; anchors.margins: -4; onActivated: playerModel.skipNext() }
                            }
                            Text {
                                objectName: "mobileActionsButton"
                                text: Icons.glyph("ri-more-2-fill")
                                font.family: Icons.family("ri-more-2-fill")
                                font.pixelSize: 20
                                color: FFTheme.tertiaryLighter
                                FFTapArea { anchors.fill: parent; anchors.margins: -4; onActivated: playerModel.openActions() }
                            }
                            Text {
                                objectName: "mobilePlayPauseButton"
                                text: Icons.glyph(playerModel.isPlaying ? "ri-pause-fill" : "ri-play-fill")
                                font.family: Icons.family("ri-pause-fill")
                                font.pixelSize: 25
                                color: "white"
                                FFTapArea { anchors.fill: parent; anchors.margins: -4; onActivated: playerModel.playPause() }
                            }
                        }
                    }

                    // The seek row: only it follows the position.
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 5
                        Text {
                            objectName: "mobileElapsedTime"
                            text: playerModel.songLength(WindowsAudioPlayer.positionMs)
                            font.pixelSize: 10
                            font.weight: 300
                            color: FFTheme.tertiary
                        }
                        PositionSeekWidget {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 14
                            positionMs: WindowsAudioPlayer.positionMs
                            durationMs: WindowsAudioPlayer.durationMs
                            inactiveColor: FFTheme.accent4
                            trackHeight: 3.5
                            onSeek: (ms) => playerModel.seek(ms)
                        }
                        Text {
                            objectName: "mobileTotalTime"
                            text: playerModel.songLength(WindowsAudioPlayer.durationMs)
                            font.pixelSize: 10
                            font.weight: 300
                            color: FFTheme.tertiary
                        }
                    }
                }
            }
        }

        DragHandler {
            id: swipeDrag
            objectName: "mobilePlayerSwipeHandler"
            target: null
            yAxis.enabled: false
            property real offset: active ? translation.x : 0
            onActiveChanged: {
                if (!active && Math.abs(translation.x) > 0.3 * swipe.width)
                    playerModel.dismiss()
            }
        }
    }

    // The guided tour, the first time the user meets the player.
    Popup {
        id: tour
        objectName: "playerTour"
        parent: T.Overlay.overlay
        // Only over the player itself: a page pushed over the frame (a
        // conversation) hides the player, and the tour waits until it shows again.
        visible: playerModel.showTour && root.visible
        modal: true
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        background: Rectangle { color: Qt.rgba(FFTheme.darkerPrimary.r, FFTheme.darkerPrimary.g, FFTheme.darkerPrimary.b, 0.3) }
        onClosed: if (root.visible) playerModel.endTour()
        // Where the player lies in the tour's content.
        property rect playerRect: Qt.rect(0, 0, 0, 0)
        onAboutToShow: placeAroundPlayer()
        onWidthChanged: placeAroundPlayer()
        onHeightChanged: placeAroundPlayer()
        function placeAroundPlayer() {
            if (!contentItem)
                return
            const p = root.mapToItem(contentItem, 0, 0)
            playerRect = Qt.rect(p.x, p.y, root.width, root.height)
        }
        contentItem: Item {
            FFTapArea { anchors.fill: parent; onActivated: tour.close() }
            Text {
                x: 20
                y: 0.58 * tour.height
                width: tour.width - 40
                wrapMode: Text.WordWrap
                text: playerModel.tourText
                font.family: "RocGrotesk"
                font.pixelSize: 16
                font.weight: 300
                color: "white"
            }
            Text {
                objectName: "playerTourDismiss"
                // Clear of the player it points at: above it, or below
                // it when the player sits too high for that.
                readonly property real playerTop: tour.playerRect.y
                readonly property real playerBottom: tour.playerRect.y + tour.playerRect.height
                anchors.right: parent.right
                anchors.rightMargin: 20
                y: playerTop - height - 20 >= 0 ? playerTop - height - 20 : playerBottom + 20
                text: "DISMISS"
                font.family: "RocGrotesk"
                font.pixelSize: 14
                color: "white"
                FFTapArea { anchors.fill: parent; onActivated: tour.close() }
            }
        }
    }
}
