import QtQuick
import Ondrix.Components

// The shell frame's page area; the collapsed player dragged about it reads
// the frame's state through it, its parent.
Item {
    property ScaffoldWithNavigationBarState frameState: null
    // The room the collapsed player takes at the area's bottom while it
    // rests there: the pages end above it, so it covers none of their rows
    // or bars.
    property real bubbleClearance: 0
}
