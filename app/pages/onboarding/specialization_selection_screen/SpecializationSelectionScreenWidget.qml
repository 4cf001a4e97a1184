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

    readonly property bool loading: specializationModel.specializations.length === 0

    FFSpinner {
        objectName: "loadingSpinner"
        visible: page.loading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 23
        height: 23
    }
    Repeater {
        model: specializationModel.specializations
        delegate: OnboardingSelectionTile {
            required property var modelData
            required property int index
            width: parent ? parent.width : 0
            title: modelData.title !== undefined ? String(modelData.title) : ""
            selected: specializationModel.selectedValues.length >= 0 && specializationModel.isSelected(index)
            onTapped: specializationModel.toggleSpecializationSelection(index)
        }
    }
    OnboardingPrimaryButton {
        objectName: "primaryButton"
        visible: !page.loading
        text: "Proceed"
        action: function() { return page.submitFromButton(false) }
    }
}
