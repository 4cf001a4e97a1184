#pragma once
// Registers the media sheets' views under their names (ViewRegistry) and
// lets the shared API actions open the save-to-playlist sheet. The root
// object calls it once at start, before any sheet opens.

namespace MediaActionViews {
void install();
} // namespace MediaActionViews
