import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The full-screen player of large windows, in the place of the player bar:
// the cover colour (or the video artwork) over the whole window, the
// content, and the close control. On a narrow window it draws nothing.
FocusScope {
    id: root
    objectName: "desktopFullScreenPlayer"

    readonly property alias frameModel: frameModel
    readonly property real windowHeight: WindowMetrics.windowSize.height > 0 ? WindowMetrics.windowSize.height : 720

    focus: true
    visible: frameModel.shown
    implicitWidth: frameModel.shown ? (WindowMetrics.windowSize.width > 0 ? WindowMetrics.windowSize.width : 1280) : 0
    implicitHeight: frameModel.shown ? windowHeight : 0

    DesktopFullScreenPlayerModel { id: frameModel }

    // Escape closes it, unless a sheet opened over it.
    FFEscapeTarget {
        objectName: "fullScreenPlayerEscape"
        active: frameModel.shown
        onDismissRequested: frameModel.close()
    }

    Keys.onReleased: (event) => {
        if (!event.isAutoRepeat)
            frameModel.keyReleased(event.key)
        event.accepted = true
    }
    // Tab and the close and back keys are the window's.
    Keys.onPressed: (event) => { event.accepted = !FFKeyboard.isWindowKey(event.key, event.modifiers) }
    Component.onCompleted: forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        visible: frameModel.shown
        gradient: Gradient {
            GradientStop { position: 0; color: frameModel.backgroundTopColor }
            GradientStop { position: 1; color: FFTheme.primaryBackground }
        }
    }

    PlayerVideoArtwork {
        anchors.fill: parent
        visible: frameModel.shown
        url: frameModel.videoArtworkUrl
        playing: frameModel.isPlaying
    }

    Loader {
        anchors.fill: parent
        active: frameModel.shown
        focus: true
        sourceComponent: FullScreenPlayerContentWidget { isDesktopPlayer: true; focus: true }
    }

    Text {
        objectName: "fullScreenCloseButton"
        visible: frameModel.shown
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 0.025 * root.windowHeight
        text: Icons.glyph("ri-close-line")
        font.family: Icons.family("ri-close-line")
        font.pixelSize: 24
        color: "white"
        FFTapArea { anchors.fill: parent; anchors.margins: -8; ringRadius: width / 2; onActivated: frameModel.close() }
    }
}
