import QtQuick
import Ondrix.Pages.Shared

// The playlist page's list of songs. Its header, rows and footer reach the
// screen's model through it, their view, and ask the page for what only the
// page holds: a delegate cannot name the page's objects.
ListView {
    property PlaylistViewScreenModel screen: null
    // A row is held for reordering.
    property bool rowDragging: false

    // The cover was tapped to be seen full screen.
    signal coverViewRequested()
    // The owner asked to pick a new cover.
    signal coverChangeRequested()
}
