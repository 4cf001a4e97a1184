import QtQuick
import Ondrix.Pages.Home

// The home page's loader of its map section and home sections. What it
// loads reaches the screen's model through it, its parent: what a component
// makes cannot name the page's own objects.
Loader {
    id: loader

    property HomeScreenModel screen: null
    // The map section, once the content and its section are loaded.
    readonly property Item mapSection: ((loader.item as HomeContentItem)?.mapSection !== undefined && (loader.item as HomeContentItem)?.mapSection !== null) ? (loader.item as HomeContentItem)?.mapSection : null
}
