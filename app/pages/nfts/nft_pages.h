#pragma once
// Registers the collectible pages as the pages of their routes
// (ViewRegistry): the drop page, the collectible page and the minted
// collectible page, and the minting pages and their sheets. The root
// object calls it once at start.

namespace NFTPages {
void install();
}
