import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Onboarding

// The genres of a new account, picked from the platform's suggestions.
OnboardingFormFrame {
    id: page

    // The route's handle of the answers so far.
    property string registrationDraft

    routeName: RouteNames.genreSelection
    title: "Your Genres"
    subtitle: "What genres do you play?"
    model: genreModel
    rowFadeMs: 0

    GenreSelectionScreenModel {
        id: genreModel
        view: page
        registrationDraft: page.registrationDraft
    }

    OnboardingTagSelectionFields {
        width: parent.width
        screenModel: genreModel
        hint: "Search genre"
        frame: page
    }
}
