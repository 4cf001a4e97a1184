import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components

// A text field of the onboarding forms: filled, without a border line, fully
// rounded, with its label in the top padding. The text lives in `controller`.
TextFormFieldWrapper {
    id: root

    property var controller: null
    property string label
    property string hint
    property bool obscured: false
    // Drawn at the end of the field (the eye of the password fields),
    // declared by the screen.
    property Item trailing: null
    property real fontSize: OnboardingUtils.scaledSize(7)
    property real hintFontSize: fontSize
    // The done key: `done` when the field's user takes it (ownsDone); by
    // default the field gives up the focus. The main Enter key then goes on
    // to the form, which submits.
    property bool ownsDone: false
    signal done()
    // The main Enter key, for a suggestion list under the field: returns true
    // when it used the key, which then neither finishes the field nor submits.
    property var returnAction: null
    // Arrow keys, for a suggestion list under the field; unset: the field's own.
    property var arrowUpAction: null
    property var arrowDownAction: null
    property bool centred: false
    readonly property alias input: input
    readonly property bool fieldFocused: input.activeFocus

    implicitWidth: 300
    implicitHeight: box.implicitHeight

    Item {
        id: box

        implicitHeight: 30 + input.implicitHeight + 25

        Rectangle {
            anchors.fill: parent
            radius: Math.min(45, height / 2)
            color: FFTheme.inputFieldBackground
        }
        FFFocusRing {
            control: input
            controlRadius: Math.min(45, height / 2)
        }

        FFText {
            id: labelText
            visible: root.label.length > 0
            x: 25
            y: 10
            width: parent.width - 50
            text: root.label
            elide: Text.ElideRight
            style: FFTheme.overrideStyle(FFTheme.labelMedium(), FFTheme.fontFamily,
                                         { color: FFTheme.tertiaryLighter, fontSize: Math.max(9, root.fontSize * 0.85) })
        }

        TextField {
            id: input
            x: 25
            y: 30
            width: parent.width - 50 - (root.trailing ? trailingSlot.width + 8 : 0)
            padding: 0
            background: null
            text: root.controller ? root.controller.text : ""
            onTextEdited: if (root.controller) root.controller.text = text
            echoMode: root.obscured ? TextInput.Password : TextInput.Normal
            placeholderText: root.hint
            placeholderTextColor: FFTheme.tertiary
            color: FFTheme.primaryText
            font.family: FFTheme.fontFamily
            font.pixelSize: Math.max(1, root.fontSize)
            selectByMouse: true
            horizontalAlignment: root.centred ? TextInput.AlignHCenter : TextInput.AlignLeft
            Keys.onUpPressed: (event) => {
                event.accepted = typeof root.arrowUpAction === "function"
                if (event.accepted)
                    root.arrowUpAction()
            }
            Keys.onDownPressed: (event) => {
                event.accepted = typeof root.arrowDownAction === "function"
                if (event.accepted)
                    root.arrowDownAction()
            }
            Keys.onReturnPressed: (event) => {
                event.accepted = typeof root.returnAction === "function" && root.returnAction() === true
            }
            onAccepted: {
                if (root.ownsDone)
                    root.done()
                else
                    root.giveUpFocus()
            }
        }

        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.rightMargin: 22
            anchors.verticalCenter: input.verticalCenter
            width: root.trailing ? root.trailing.width : 0
            height: root.trailing ? root.trailing.height : 0
            Binding {
                when: root.trailing !== null
                target: root.trailing
                property: "parent"
                value: trailingSlot
            }
        }
    }

    // Hands the focus to the page's own node, away from every field.
    function giveUpFocus() {
        let item = root.parent
        while (item && !(item instanceof OnboardingFormFrame))
            item = item.parent
        const frame = item as OnboardingFormFrame
        if (frame)
            frame.unfocus()
        else
            input.focus = false
    }
}
