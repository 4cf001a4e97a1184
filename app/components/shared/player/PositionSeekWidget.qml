import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components

// The seek bar of every player surface: a thin rounded track without a thumb,
// the dragged time in a bubble, and one `seek` when the drag or tap ends.
Item {
    id: root

    property real positionMs: 0
    property real durationMs: 0
    property color inactiveColor: FFTheme.accent4
    property real trackHeight: 4

    signal seek(real positionMs)

    implicitWidth: 200
    implicitHeight: 24

    // Where the played part ends, from the track's left edge.
    readonly property real thumbX: seekModel.maximum > 0
                                   ? seekModel.sliderValue / seekModel.maximum * slider.availableWidth : 0

    PositionSeekModel {
        id: seekModel
        positionMs: root.positionMs
        durationMs: root.durationMs
        onSeekRequested: (ms) => root.seek(ms)
    }

    Slider {
        id: slider
        objectName: "positionSeekSlider"
        anchors.fill: parent
        padding: 0
        from: 0
        // The slider only takes the pointer; the bar drawn is the model's,
        // so a drag never cuts the bar off the player's position.
        to: seekModel.maximum
        live: true

        onPressedChanged: {
            if (pressed) {
                seekModel.dragStarted()
                seekModel.valueChangedTo(valueAt(position))
            } else {
                seekModel.dragEnded()
            }
        }
        onMoved: seekModel.valueChangedTo(value)

        handle: Item { width: 0; height: 0 }

        background: Item {
            x: slider.leftPadding
            width: slider.availableWidth
            height: slider.height

            // Overlay while the user interacts.
            Rectangle {
                visible: slider.pressed
                x: root.thumbX - 12
                y: parent.height / 2 - 12
                width: 24; height: 24; radius: 12
                color: FFTheme.seekThumbHalo
            }
            // The rest, starting under the played part's rounded end.
            Rectangle {
                visible: root.trackHeight > 0
                x: root.thumbX - 2
                y: (parent.height - height) / 2
                width: Math.max(0, parent.width - x)
                height: root.trackHeight
                radius: 2
                color: root.inactiveColor
            }
            Rectangle {
                objectName: "positionSeekActiveTrack"
                visible: root.trackHeight > 0
                y: (parent.height - height) / 2
                width: root.thumbX
                height: root.trackHeight
                radius: 2
                color: FFTheme.primary
            }
        }
    }

    // The value bubble (outside the slider's deferred background, so its
    // text may have an id).
    Rectangle {
        objectName: "positionSeekBubble"
        visible: slider.pressed && seekModel.isDragging && seekModel.label.length > 0
        x: slider.x + slider.leftPadding + root.thumbX - width / 2
        y: slider.y - height - 4
        width: bubbleText.implicitWidth + 12
        height: bubbleText.implicitHeight + 8
        radius: height / 2
        color: FFTheme.primary
        Text {
            id: bubbleText
            anchors.centerIn: parent
            text: seekModel.label
            textFormat: Text.PlainText
            font.family: "RocGrotesk"
            font.pixelSize: 10
            font.weight: 300
            color: "white"
        }
    }
}
