import QtQuick
import Ondrix.Kit

// The outline around a control that has the keyboard focus, drawn just
// outside its parent (the control's visible box). It shows only while the
// keyboard moves the focus (FFKeyboard.focusVisible), so nothing changes
// for a mouse user.
Rectangle {
    id: ring
    objectName: "focusRing"

    // The item whose focus the ring shows: the parent, or the input inside it.
    property Item control: parent
    // The box's corner radius; the ring keeps its distance around it.
    property real controlRadius: 0
    property real gap: 2

    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    radius: controlRadius > 0 ? controlRadius + gap + border.width : 0
    color: "transparent"
    border.width: 2
    border.color: FFTheme.primary
    // Read first: the keyboard watch starts when the first ring asks for it.
    visible: FFKeyboard.focusVisible && control !== null && control.activeFocus
    z: 1000
}
