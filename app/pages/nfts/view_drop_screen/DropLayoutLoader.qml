import QtQuick
import Ondrix.Pages.Nfts

// The drop page's loader of its wide or narrow layout. The loaded layout
// reaches the page's model and padding through it, the layout's parent.
Loader {
    property ViewDropScreenModel screenModel: null
    property real sidePadding: 0
    // The loaded layout's tiers column, for the page's tour.
    property DropTiersColumn tiers: null
}
