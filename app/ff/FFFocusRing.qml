import QtQuick
import Ondrix.Kit

// The outline around a control that has the keyboard focus, drawn just
// outside its parent (the control's visible box). It shows only while the
// keyboard moves the focus (FFKeyboard.focusVisible), so nothing changes
// for a mouse user. Where a clipping list or sheet above would cut into it
// (a row as wide as its list, a card at a carousel's edge), it is drawn just
// inside the box instead, so it always shows whole.
Rectangle {
    id: ring
    objectName: "focusRing"

    // The item whose focus the ring shows: the parent, or the input inside it.
    property Item control: parent
    // The box's corner radius; the ring keeps its distance around it.
    property real controlRadius: 0
    property real gap: 2
    // Drawn inside the box: outside it would be cut.
    property bool inset: false
    readonly property real outset: gap + border.width

    anchors.fill: parent
    anchors.margins: inset ? 0 : -outset
    radius: controlRadius > 0 ? (inset ? controlRadius : controlRadius + outset) : 0
    color: "transparent"
    border.width: 2
    border.color: FFTheme.primary
    // Read first: the keyboard watch starts when the first ring asks for it.
    visible: FFKeyboard.focusVisible && control !== null && control.activeFocus
    z: 1000

    // Looked at again each frame while it shows: a scroll or a layout may
    // move the box to an edge or away from it.
    onVisibleChanged: FFKeyboard.trackRing(ring, ring.visible)
}
