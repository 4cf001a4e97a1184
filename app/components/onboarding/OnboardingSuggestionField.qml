import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Components

// An onboarding text field with suggestions under it while it has the focus
// and its text is not empty. Arrow keys move the highlight; Enter or a tap
// picks a suggestion (`picked`), and the list closes until the next edit.
Item {
    id: root

    property var controller: null
    property string label
    property string hint
    property bool centred: false
    property Item trailing: null
    // The suggestions to show, as they are.
    property var options: []
    property real maxHeight: 200
    readonly property alias field: field
    readonly property bool optionsShown: overlay.visible
    property int highlightedIndex: 0

    signal picked(string option)

    implicitWidth: field.implicitWidth
    implicitHeight: field.implicitHeight

    property bool dismissed: false
    readonly property bool wanted: field.fieldFocused && field.input.text.length > 0
                                   && root.options.length > 0 && !root.dismissed

    onOptionsChanged: highlightedIndex = 0

    OnboardingTextField {
        id: field
        anchors.fill: parent
        controller: root.controller
        label: root.label
        hint: root.hint
        centred: root.centred
        trailing: root.trailing
        ownsDone: true
        onDone: root.pickHighlighted()
        // Enter picks a shown suggestion and goes no further; with none shown it submits the form.
        returnAction: function() {
            if (!root.optionsShown)
                return false
            root.pickHighlighted()
            return true
        }
        arrowDownAction: function() {
            if (root.optionsShown)
                root.highlightedIndex = (root.highlightedIndex + 1) % root.options.length
        }
        arrowUpAction: function() {
            if (root.optionsShown)
                root.highlightedIndex = (root.highlightedIndex + root.options.length - 1) % root.options.length
        }
    }

    Connections {
        target: field.input
        function onTextEdited() { root.dismissed = false }
    }

    Popup {
        id: overlay
        y: root.height
        width: root.width
        padding: 0
        focus: false
        closePolicy: Popup.NoAutoClose
        visible: root.wanted
        background: null
        contentItem: AutocompleteOptionsList {
            textField: root
            textController: field.input
            options: root.options
            highlightedIndex: root.highlightedIndex
            optionBackgroundColor: FFTheme.primaryBackground
            optionHighlightColor: FFTheme.primaryBackground
            maxHeight: root.maxHeight
            elevation: 4
            onSelected: (option) => root.pick(option)
        }
    }

    function pickHighlighted() {
        if (!root.optionsShown)
            return
        const i = Math.max(0, Math.min(root.highlightedIndex, root.options.length - 1))
        root.pick(root.options[i])
    }

    function pick(option) {
        root.dismissed = true
        field.giveUpFocus()
        root.picked(option)
    }
}
