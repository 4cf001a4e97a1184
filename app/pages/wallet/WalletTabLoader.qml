import QtQuick
import Ondrix.Pages.Wallet

// The loader of the wallet's shown tab; the tab it makes reads the screen's
// model from it, its parent from the start.
Loader {
    property WalletScreenModel screen: null
}
