#pragma once
// Registers the buy, sell and swap screens and the trading sheet in the
// ViewRegistry. The root object calls it once at start, before the
// collectible views, whose top-up stand-in it replaces.

namespace BuySellPages {
void install();
}
