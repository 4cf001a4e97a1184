pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit

// A labelled text field of the minting pages. `edited` carries every change
// the user makes; `initialText` fills it once.
Column {
    id: root

    property string label
    property string hint
    property string initialText
    property string warning
    property bool multiLine: false
    property bool password: false
    property int maxLines: 5
    property alias text: input.text
    readonly property alias field: input

    signal edited(string text)

    width: parent ? parent.width : 0
    spacing: 8

    onInitialTextChanged: if (!input.activeFocus) input.text = initialText
    Component.onCompleted: input.text = initialText

    FFText {
        visible: root.label.length > 0
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.tertiary })
        text: root.label
    }
    TextFormFieldWrapper {
        width: parent ? parent.width : 0
        height: root.multiLine ? Math.min(Math.max(area.implicitHeight, 50), 22 * root.maxLines + 28) : 50
        Item {
        anchors.fill: parent
        TextArea {
            id: area
            objectName: root.objectName + "Input"
            visible: root.multiLine
            FFFocusRing { controlRadius: 16 }
            anchors.fill: parent
            wrapMode: TextEdit.Wrap
            placeholderText: root.hint
            placeholderTextColor: FFTheme.tertiary
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
            leftPadding: 20
            rightPadding: 20
            topPadding: 14
            background: Rectangle { radius: 16; color: FFTheme.inputFieldBackground }
            text: input.text
            onTextChanged: if (root.multiLine && text !== input.text) { input.text = text; root.edited(text) }
        }
        TextField {
            id: input
            objectName: root.objectName + "Input"
            visible: !root.multiLine
            FFFocusRing { controlRadius: 25 }
            anchors.fill: parent
            placeholderText: root.hint
            placeholderTextColor: FFTheme.tertiary
            color: FFTheme.primaryText
            echoMode: root.password ? TextInput.Password : TextInput.Normal
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
            leftPadding: 20
            rightPadding: 20
            background: Rectangle { radius: 25; color: FFTheme.inputFieldBackground }
            onTextEdited: root.edited(text)
            onAccepted: focus = false
        }
        }
    }
    FFText {
        visible: root.warning.length > 0
        width: parent ? parent.width : 0
        horizontalAlignment: Text.AlignRight
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.amountRed })
        text: root.warning
    }
}
