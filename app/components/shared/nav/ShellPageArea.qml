import QtQuick
import Ondrix.Components

// The shell frame's page area; the collapsed player dragged about it reads
// the frame's state through it, its parent.
Item {
    property ScaffoldWithNavigationBarState frameState: null
}
