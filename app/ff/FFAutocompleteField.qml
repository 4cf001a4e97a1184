import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit

// A text field with suggestions: put the field (a TextField or TextInput)
// inside; while it has focus and its text matches some of `options`, the
// suggestions drop down under it.
// Arrow keys move the highlight, Enter or a tap selects (`selected`).
Item {
    id: root

    default property TextInput field
    property var options: []
    // Off: `options` are offered as they are while something is typed.
    property bool filtersOptions: true
    property color optionBackgroundColor: FFTheme.primaryBackground
    property color optionHighlightColor: FFTheme.primaryBackground
    property var textStyle: FFTheme.bodyMedium()
    property var textHighlightStyle: FFTheme.bodyMedium()
    property int textAlign: Text.AlignLeft
    property real maxHeight: 200
    property real elevation: 4

    signal selected(string option)

    readonly property FFAutocompleteController logic: completer
    readonly property bool optionsShown: overlay.opened

    implicitWidth: field ? field.implicitWidth : 0
    implicitHeight: field ? field.implicitHeight : 0

    onFieldChanged: {
        if (!field)
            return
        field.parent = root
        field.anchors.fill = root
        completer.attachField(field)
    }

    FFAutocompleteController {
        id: completer
        allOptions: root.options
        filtering: root.filtersOptions
        onSelected: (option) => {
            if (root.field)
                root.field.text = option
            root.selected(option)
        }
    }

    Connections {
        target: root.field
        ignoreUnknownSignals: true
        function onTextChanged() { completer.text = root.field.text }
        function onActiveFocusChanged() { completer.focused = root.field.activeFocus }
    }

    Popup {
        id: overlay
        y: root.height
        padding: 0
        closePolicy: Popup.NoAutoClose
        visible: completer.optionsVisible
        background: null
        contentItem: AutocompleteOptionsList {
            textField: root.field
            textController: root.field
            options: completer.options
            highlightedIndex: completer.highlightedIndex
            optionBackgroundColor: root.optionBackgroundColor
            optionHighlightColor: root.optionHighlightColor
            textStyle: root.textStyle
            textHighlightStyle: root.textHighlightStyle
            textAlign: root.textAlign
            maxHeight: root.maxHeight
            elevation: root.elevation
            onSelected: (option) => completer.select(completer.options.indexOf(option))
        }
    }
}
