import QtQuick
import Ondrix.Kit

// A two-position switch: grey track when off, the darker primary when on; the
// knob slides in 350 ms. A tap, Enter or Space flips it; `toggled` carries
// the new position, which the owner stores.
Item {
    id: root

    property bool checked: false
    signal toggled(bool on)

    implicitWidth: 50
    implicitHeight: 28

    Rectangle {
        objectName: "switchTrack"
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? FFTheme.darkerPrimary : FFTheme.secondary
        Behavior on color { ColorAnimation { duration: 350 } }
    }
    Rectangle {
        objectName: "switchKnob"
        width: root.height - 6
        height: width
        radius: width / 2
        y: 3
        x: root.checked ? root.width - width - 3 : 3
        color: FFTheme.alternate
        Behavior on x { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
    }
    FFTapArea {
        objectName: "switchTap"
        anchors.fill: parent
        ringRadius: root.height / 2
        onActivated: {
            HapticFeedback.lightImpact()
            root.checked = !root.checked
            root.toggled(root.checked)
        }
    }
}
