import QtQuick
import Ondrix.Pages.Wallet

// The row of the wallet's tab headers; each header, repeated into it, reads
// the screen's model from it.
Row {
    property WalletScreenModel screen: null
}
