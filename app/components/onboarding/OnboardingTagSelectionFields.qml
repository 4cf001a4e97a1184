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

    TagChipFlow {
        objectName: "chips"
        width: root.width
        names: root.screenModel ? root.screenModel.selectedNames : []
        focusWhenEmpty: search.field.input
        onRemoveRequested: (index, name) => root.screenModel.removeSelection(name)
    }

    OnboardingPrimaryButton {
        objectName: "primaryButton"
        width: root.width
        text: "Proceed"
        action: function() { return root.frame.submitFromButton(true) }
    }
}
