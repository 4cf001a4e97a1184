pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Onboarding

// The specializations of a new account, any number of them.
OnboardingFormFrame {
    id: page

    // The route's handle of the answers so far.
    property string registrationDraft

    routeName: RouteNames.specializationSelection
    title: "Your specializations"
    subtitle: "Select your specializations"
    model: specializationModel
    rowFadeMs: 0
    tapFocusTarget: pageFocusNode

    SpecializationSelectionScreenModel {
        id: specializationModel
        view: page
        registrationDraft: page.registrationDraft
    }

    Item {
        id: pageFocusNode
        width: 0
        height: 0
    }

    readonly property bool loading: specializationModel.specializationTitles.length === 0
    // The picked values: a tile reads them again when they change.
    readonly property var selectedValues: specializationModel.selectedValues
    function isSelected(index: int): bool { return specializationModel.isSelected(index) }
    function toggle(index: int) { specializationModel.toggleSpecializationSelection(index) }

    FFSpinner {
        objectName: "loadingSpinner"
        visible: page.loading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 23
        height: 23
    }
    Repeater {
        model: specializationModel.specializationTitles
        delegate: OnboardingSelectionTile {
            id: tile
            required property string modelData
            required property int index
            width: parent ? parent.width : 0
            title: tile.modelData
            selected: page.selectedValues.length >= 0 && page.isSelected(tile.index)
            onTapped: page.toggle(tile.index)
        }
    }
    OnboardingPrimaryButton {
        objectName: "primaryButton"
        visible: !page.loading
        text: "Proceed"
        action: function() { return page.submitFromButton(false) }
    }
}
