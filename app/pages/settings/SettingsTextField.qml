import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common

// A labelled text field of the settings sheets; "done" only leaves the field.
Column {
    id: root

    property string label
    property string hint
    property int lines: 1
    readonly property alias field: input
    property alias text: input.text

    spacing: 6

    FFText {
        width: parent.width
        color: FFTheme.tertiary
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13 })
        text: root.label
    }
    TextFormFieldWrapper {
        width: parent.width
        height: root.lines > 1 ? 24 * root.lines : 46
        TextArea {
            id: input
            FFFocusRing {}
            placeholderText: root.hint
            placeholderTextColor: FFTheme.secondaryText
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: 14
            wrapMode: root.lines > 1 ? TextEdit.Wrap : TextEdit.NoWrap
            verticalAlignment: root.lines > 1 ? TextEdit.AlignTop : TextEdit.AlignVCenter
            selectByMouse: true
            background: Rectangle { radius: 12; color: FFTheme.inputFieldBackground }
            // Tab moves on to the next control; in a one-line field Enter leaves it.
            Keys.onTabPressed: (event) => { event.accepted = true; nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
            Keys.onBacktabPressed: (event) => { event.accepted = true; nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason) }
            Keys.onReturnPressed: (event) => { event.accepted = root.lines === 1; if (root.lines === 1) input.focus = false }
        }
    }
}
