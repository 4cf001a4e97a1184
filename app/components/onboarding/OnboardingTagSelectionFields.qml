import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The body of the genre and instrument screens: the search field with its
// suggestions, the picked names as removable chips, and "Proceed".
Column {
    id: root

    // A genre or instrument selection model.
    property var screenModel: null
    property string hint
    // The page frame, whose focus the button takes before it submits.
    property var frame: null

    spacing: OnboardingUtils.percentHeight(1.5)

    // The remove control of the chip at `index`, else of the last; the search
    // field once no chip is left.
    function focusChipAt(index) {
        const count = chipRepeater.count
        const chip = count > 0 ? chipRepeater.itemAt(Math.min(index, count - 1)) as TagItemWidget : null
        if (chip)
            chip.removeControl.forceActiveFocus(Qt.TabFocusReason)
        else
            search.field.input.forceActiveFocus(Qt.TabFocusReason)
    }

    OnboardingSuggestionField {
        id: search
        objectName: "searchField"
        width: root.width
        z: 2
        centred: true
        controller: root.screenModel ? root.screenModel.searchTextController : null
        hint: root.hint
        options: root.screenModel && root.screenModel.suggestions.length > 0
                 ? root.screenModel.matchingSuggestions(search.field.input.text) : []
        trailing: FFIcon {
            name: "ri-search-line"
            size: 16
        }
        onPicked: (option) => root.screenModel.pickSuggestion(option)
    }

    Flow {
        id: chips
        objectName: "chips"
        width: root.width
        spacing: 8
        Repeater {
            id: chipRepeater
            model: root.screenModel ? root.screenModel.selectedNames : []
            // Made again on every change, the chips would all lie at the row's
            // start until the next frame: a click on its way would take another.
            onItemAdded: chips.forceLayout()
            delegate: TagItemWidget {
                required property string modelData
                name: modelData
                selected: false
                alternateStyle: false
                showRemoveIcon: true
                required property int index
                onRemove: (removed) => {
                    // The chips are made again: a removal by the keyboard
                    // leaves the focus on the chip now in its place.
                    // (what it needs is read first: the change ends this chip)
                    const at = index
                    const byKeyboard = removeControl.activeFocus
                    const owner = root
                    owner.screenModel.removeSelection(removed)
                    if (byKeyboard)
                        owner.focusChipAt(at)
                }
            }
        }
    }

    OnboardingPrimaryButton {
        objectName: "primaryButton"
        width: root.width
        text: "Proceed"
        action: function() { return root.frame.submitFromButton(true) }
    }
}
