import QtQuick
import Ondrix.Kit

// The pointer area of a control that acts on a tap; it is also the control's
// stop in the window's Tab order (reading order: the order of the items),
// draws the focus ring while it has the keyboard focus, and takes Enter and
// Space as a tap. `activated` is the tap, from the mouse or the keyboard.
MouseArea {
    id: area

    // Left out of the Tab order when false (a control the keyboard skips).
    property bool focusable: true
    // Corner radius of the ring; by default a pill or a circle for a round control.
    property real ringRadius: 0
    property alias focusRing: ring

    signal activated()

    // Kept while it holds the focus (Qt refuses to drop it then, and keeps it
    // for good); dropped as the focus leaves.
    activeFocusOnTab: (focusable && enabled && visible) || activeFocus
    cursorShape: Qt.PointingHandCursor
    // Noted before it acts: a sheet it opens gives the focus back here.
    function activate() {
        FFKeyboard.noteActivated(area)
        area.activated()
    }
    onClicked: area.activate()
    // A long press or a right click acts without a tap: noted as it starts.
    onPressed: FFKeyboard.noteActivated(area)

    Keys.onPressed: (event) => {
        if (!FFKeyboard.isActivationKey(event.key, event.modifiers))
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            area.activate()
    }
    // Enter and Space on the focused control are its own, not a shortcut's.
    Keys.onShortcutOverride: (event) => {
        event.accepted = FFKeyboard.isActivationKey(event.key, event.modifiers)
    }

    FFFocusRing {
        id: ring
        control: area
        controlRadius: area.ringRadius
    }
}
