import QtQuick
import Ondrix.Kit
import Ondrix.Pages.Shared

// A column of the metadata screen. The rows a repeater makes in it reach the
// screen's model and label style through it, their parent, and hand the page
// what only the page can do: a delegate cannot name the page's objects.
Column {
    property SongMetadataScreenModel screen: null
    property var labelStyle: FFTheme.bodyMedium()

    // A person the search found was picked as an artist or collaborator.
    signal personPicked(string personId)
    // A listed genre was picked.
    signal genrePicked(string name)
}
