import QtQuick
import Ondrix.Components

// The row of a home section's cards; each card, made by the row, reads the
// section's listings and the page it tells from it.
ListView {
    property ListingsModel listings: null
    property ListingPageContext pageContext: null
}
