pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Chosen names as removable chips flowing in rows. The chips are made again
// on every change of `names`: each is placed as soon as it is made (a Flow
// places them only before the next frame, and until then they all lie at its
// start, where a click already on its way would take another chip), and a
// removal by the keyboard leaves the focus on the chip now in its place, then
// on the last, and on `focusWhenEmpty` once none is left.
Flow {
    id: root

    property var names: []
    // Each chip is named this followed by its index; unnamed when empty.
    property string chipNamePrefix: ""
    property Item focusWhenEmpty: null

    // The chip at `index`, holding `name`, asks to be removed.
    signal removeRequested(int index, string name)

    spacing: 8

    function focusChipAt(index) {
        const count = chips.count
        const chip = count > 0 ? chips.itemAt(Math.min(index, count - 1)) as TagItemWidget : null
        if (chip)
            chip.removeControl.forceActiveFocus(Qt.TabFocusReason)
        else if (root.focusWhenEmpty)
            root.focusWhenEmpty.forceActiveFocus(Qt.TabFocusReason)
    }

    Repeater {
        id: chips
        model: root.names
        onItemAdded: root.forceLayout()
        delegate: TagItemWidget {
            id: chip
            required property string modelData
            required property int index
            objectName: root.chipNamePrefix !== "" ? root.chipNamePrefix + chip.index : ""
            name: modelData
            selected: false
            alternateStyle: false
            showRemoveIcon: true
            onRemove: (removed) => {
                // Read first: the removal ends this chip.
                const at = chip.index
                const byKeyboard = chip.removeControl.activeFocus
                const owner = root
                owner.removeRequested(at, removed)
                if (byKeyboard)
                    owner.focusChipAt(at)
            }
        }
    }
}
