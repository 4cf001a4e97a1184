import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common

// A single-line field of the account forms; a secret one hides its text
// until its eye is tapped (the eye is not a Tab stop). "done" leaves the field.
Column {
    id: root

    property string label
    property string hint
    property bool secret: true
    property bool shown: false
    readonly property alias field: input
    property alias text: input.text
    // A change the user typed.
    signal edited(string text)

    spacing: 6

    FFText {
        visible: root.label !== ""
        width: parent.width
        color: FFTheme.tertiary
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
        text: root.label
    }
    TextFormFieldWrapper {
        width: parent.width
        height: 46
        TextField {
            id: input
            FFFocusRing {}
            placeholderText: root.hint
            placeholderTextColor: FFTheme.secondaryText
            verticalAlignment: TextInput.AlignVCenter
            rightPadding: root.secret ? 44 : 12
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 14
            selectByMouse: true
            echoMode: root.secret && !root.shown ? TextInput.Password : TextInput.Normal
            EnterKey.type: Qt.EnterKeyDone
            background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
            onAccepted: input.focus = false
            onTextEdited: root.edited(input.text)
            Item {
                visible: root.secret
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                FFIcon {
                    anchors.centerIn: parent
                    name: root.shown ? "material-visibility" : "material-visibility-off"
                    size: 20
                    color: FFTheme.tertiary
                }
                FFTapArea {
                    objectName: "passwordEye"
                    anchors.fill: parent
                    focusable: false
                    onActivated: root.shown = !root.shown
                }
            }
        }
    }
}
