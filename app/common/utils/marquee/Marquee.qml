import QtQuick
import Ondrix.Kit
import Ondrix.Common

// A one-line title in a fixed width. It stands still when it fits; otherwise
// a second copy follows behind `gap` and the pair scrolls left, pauses and
// starts again; it stands still while it does not show. `child` is shown at its natural width (a Text of `text` in
// `color` and `font` when not given).
Item {
    id: root

    property Component child: defaultChild
    property int startDelay: 1000
    property int scrollDuration: 15000
    property real gap: 0
    property string text: ""
    property int restartDelay: 5000
    property color color: "white"
    property font font

    readonly property bool isScrolling: marquee.isScrolling

    implicitWidth: first.width
    implicitHeight: first.height
    clip: true

    MarqueeState {
        id: marquee
        text: root.text
        gap: root.gap
        contentWidth: first.width
        viewportWidth: root.width
        startDelayMs: root.startDelay
        scrollDurationMs: root.scrollDuration
        restartDelayMs: root.restartDelay
        shown: root.FFOnScreen.onScreen
    }

    Row {
        x: marquee.offset
        Loader { id: first; sourceComponent: root.child }
        Item { width: marquee.isScrolling ? root.gap : 0; height: 1 }
        Loader { active: marquee.isScrolling; sourceComponent: root.child }
        Item { width: marquee.isScrolling ? root.gap : 0; height: 1 }
    }

    Component {
        id: defaultChild
        Text {
            id: label
            // Its loader stands in the marquee's row: loader, row, marquee.
            readonly property Marquee marquee: label.parent?.parent?.parent as Marquee
            text: (label.marquee?.text !== undefined && label.marquee?.text !== null) ? label.marquee?.text : ""
            color: (label.marquee?.color !== undefined && label.marquee?.color !== null) ? label.marquee?.color : "white"
            font: (label.marquee?.font !== undefined && label.marquee?.font !== null) ? label.marquee?.font : Qt.application.font
            maximumLineCount: 1
        }
    }
}
