#pragma once
// Registers the market views of the drop pages under their names
// (ViewRegistry): the auctions, listings and details tabs, the token details,
// the unlockable perks, the audio section, the bid sheets, the collectible
// card and tile, and the PLIM top-up sheet while no other one is registered.
// The root object calls it once at start.

namespace CollectibleMarketViews {
void install();
} // namespace CollectibleMarketViews
