import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common

// A notification switch with its threshold: the title, a box for the number
// of people under it (its text handed on as typed, saved after a pause) and
// the switch.
Item {
    id: root

    property string title
    property bool value: false
    property string threshold
    // Given the box's text after each edit; returns what the box keeps.
    property var editThreshold: null
    signal changed(bool on)

    readonly property alias field: box

    // A new threshold given by a later rebuild replaces the box's text.
    onThresholdChanged: if (box.text !== threshold) box.text = threshold

    implicitHeight: content.implicitHeight + 24

    Rectangle { anchors.fill: parent; radius: 14; color: FFTheme.background1B }
    Column {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        FFText {
            width: parent.width
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "fontWeight": 300 })
            text: root.title
        }
        TextFormFieldWrapper {
            width: Math.min(parent.width, 260)
            height: 40
            TextField {
                id: box
                objectName: "thresholdBox"
                FFFocusRing {}
                placeholderText: "Enter number of people"
                placeholderTextColor: FFTheme.tertiary
                verticalAlignment: TextInput.AlignVCenter
                inputMethodHints: Qt.ImhDigitsOnly
                color: FFTheme.primaryText
                font.family: FFTheme.fontFamily
                font.pixelSize: 14
                selectByMouse: true
                EnterKey.type: Qt.EnterKeyDone
                background: Rectangle { radius: 10; color: FFTheme.inputFieldBackground }
                Component.onCompleted: text = root.threshold
                onTextEdited: {
                    if (!root.editThreshold)
                        return
                    const kept = root.editThreshold(text)
                    if (kept !== text) {
                        const at = Math.max(0, cursorPosition - (text.length - kept.length))
                        text = kept
                        cursorPosition = at
                    }
                }
                onAccepted: box.focus = false
            }
        }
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
