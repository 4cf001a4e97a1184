import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Onboarding

// The instruments of a new account, picked from the platform's suggestions.
OnboardingFormFrame {
    id: page

    // The route's handle of the answers so far.
    property string registrationDraft

    routeName: RouteNames.instrumentSelection
    title: "Your Instruments"
    subtitle: "What instruments do you play?"
    model: instrumentModel
    rowFadeMs: 0

    InstrumentSelectionScreenModel {
        id: instrumentModel
        view: page
        registrationDraft: page.registrationDraft
    }

    OnboardingTagSelectionFields {
        width: parent.width
        screenModel: instrumentModel
        hint: "Search instrument"
        frame: page
    }
}
