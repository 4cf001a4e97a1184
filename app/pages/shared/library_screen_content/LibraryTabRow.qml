import QtQuick
import Ondrix.Pages.Shared

// The library's section tabs. Each tab reads the sections and selects one
// through the screen's model carried here, its view.
ListView {
    property LibraryScreenContentModel screen: null
}
