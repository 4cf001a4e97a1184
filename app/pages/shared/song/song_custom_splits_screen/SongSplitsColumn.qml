import QtQuick
import Ondrix.Kit
import Ondrix.Pages.Shared

// A column of the splits screen. The split rows and the user suggestions in
// it reach the screen's model and text style through it, their parent, and
// hand the page what only the page can do: a delegate cannot name its objects.
Column {
    property SongCustomSplitsScreenModel screen: null
    property var greyStyle: FFTheme.bodyMedium()

    // A suggested user was picked to join the split.
    signal suggestionPicked(string profileId)
    // A field is done with; the keyboard focus leaves it.
    signal unfocusRequested()
}
