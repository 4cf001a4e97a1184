import QtQuick
import Ondrix.Pages.Home

// The column of the home sections; each section, repeated into it, reads
// the screen's model from it.
Column {
    property HomeScreenModel screen: null
}
