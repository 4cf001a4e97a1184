import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit

// A filled, rounded one-line field of the wallet's sheets; Enter takes the
// focus away. `trailing` sits at its right end (a symbol, an eye control).
Item {
    id: root

    property alias text: input.text
    property string hint
    property bool secret: false
    property bool enabledInput: true
    property var validator: null
    property alias input: input
    default property alias trailing: trailingRow.data

    signal edited(string text)

    implicitWidth: 300
    implicitHeight: 54

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: FFTheme.inputFieldBackground
        opacity: root.enabledInput ? 1 : 0.6
    }
    FFFocusRing {
        control: input
        controlRadius: root.height / 2
    }
    TextField {
        id: input
        anchors.left: parent.left
        anchors.right: trailingRow.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        leftPadding: 22
        rightPadding: 10
        background: null
        enabled: root.enabledInput
        echoMode: root.secret ? TextInput.Password : TextInput.Normal
        validator: root.validator
        placeholderText: root.hint
        placeholderTextColor: FFTheme.tertiary
        color: FFTheme.primaryText
        font.family: FFTheme.fontFamily
        font.pixelSize: 15
        selectByMouse: true
        onTextEdited: root.edited(text)
        onAccepted: input.focus = false
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
    }
}
