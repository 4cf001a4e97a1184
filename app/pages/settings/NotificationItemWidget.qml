import QtQuick
import Ondrix.Kit

// A notification switch row: the title and the switch. The switch starts
// from the value the row is made with and from then on shows its own position.
Item {
    id: root

    property string title
    property bool value: false
    signal changed(bool on)

    implicitHeight: 56

    Rectangle { anchors.fill: parent; radius: 14; color: FFTheme.background1B }
    FFText {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.Wrap
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "fontWeight": 300 })
        text: root.title
    }
    SettingsSwitch {
        id: toggle
        objectName: "notificationSwitch"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        Component.onCompleted: checked = root.value
        onToggled: on => root.changed(on)
    }
}
