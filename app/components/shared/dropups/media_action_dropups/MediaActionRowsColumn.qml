import QtQuick
import Ondrix.Components

// The action rows of a media sheet; each row reads the sheet's model through
// the column, its parent.
Column {
    property MediaActionsDropupModel sheetModel: null
}
