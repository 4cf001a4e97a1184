import QtQuick

// The rows of the header's account menu; a row, repeated into it, reports
// its choice through it, as it cannot name the menu. Down and Up move the
// focus from entry to entry (round from the last to the first), Home and End
// to the first and the last; the dividers are passed over.
Column {
    id: column

    signal chosen(string text)

    // The rows' own controls that take the focus, top to bottom.
    function entries() {
        const found = []
        for (let i = 0; i < column.children.length; ++i) {
            const row = column.children[i]
            for (let j = 0; j < row.children.length; ++j) {
                const control = row.children[j]
                if (control.activeFocusOnTab && control.visible)
                    found.push(control)
            }
        }
        return found
    }

    function moveFocus(step) {
        const all = entries()
        if (all.length === 0)
            return
        let at = all.findIndex(control => control.activeFocus)
        if (step === Infinity)
            at = all.length - 1
        else if (step === -Infinity)
            at = 0
        else if (at < 0)
            at = step > 0 ? 0 : all.length - 1
        else
            at = (at + step + all.length) % all.length
        all[at].forceActiveFocus(Qt.TabFocusReason)
    }

    // Takes the focus as the menu opens, so the first Down reaches the first entry.
    focus: true
    Keys.onPressed: (event) => {
        if (event.modifiers & ~Qt.KeypadModifier)
            return
        if (event.key === Qt.Key_Down)
            column.moveFocus(1)
        else if (event.key === Qt.Key_Up)
            column.moveFocus(-1)
        else if (event.key === Qt.Key_Home)
            column.moveFocus(-Infinity)
        else if (event.key === Qt.Key_End)
            column.moveFocus(Infinity)
        else
            return
        event.accepted = true
    }
}
