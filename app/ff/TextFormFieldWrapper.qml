import QtQuick

// Wraps a form's text field so that the S key pressed alone always types into
// the field and never triggers a shortcut of the screen around it.
Item {
    id: root

    // The wrapped text field.
    default property Item field

    implicitWidth: field ? field.implicitWidth : 0
    implicitHeight: field ? field.implicitHeight : 0

    onFieldChanged: {
        if (field) {
            field.parent = root
            field.anchors.fill = root
        }
    }

    // Key events the field leaves unclaimed come up here; Num Lock (keypad) is ignored.
    Keys.onShortcutOverride: (event) => {
        if (event.key === Qt.Key_S && (event.modifiers & ~Qt.KeypadModifier) === 0)
            event.accepted = true
    }
}
