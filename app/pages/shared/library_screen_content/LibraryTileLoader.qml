import QtQuick
import Ondrix.Pages.Shared

// The loader of one listing's tile or card, a listing's or a collectible's.
// The loaded tile reads the screen's model and its row through it, its parent.
Loader {
    property LibraryScreenContentModel screen: null
    property int index: -1
}
