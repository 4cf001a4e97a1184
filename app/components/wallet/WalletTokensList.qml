import QtQuick
import Ondrix.Components

// The list of the Credits tab; each row, made by the list, opens its token
// through the tab's model the list carries.
ListView {
    property WalletTokensModel tokens: null
}
