import QtQuick
import Ondrix.Components

// The list of the profiles to switch to; each row, made by the list, reads
// the sheet's model from it.
ListView {
    property SwitchProfileDropupModel sheet: null
}
