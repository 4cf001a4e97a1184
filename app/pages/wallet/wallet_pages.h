#pragma once
// Registers the wallet page and the wallet's sheets in the ViewRegistry.
// The root object calls it once at start.

namespace WalletPages {
void install();
}
