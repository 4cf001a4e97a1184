#pragma once
// Registers the library screens as the pages of their routes (ViewRegistry):
// the library branch, another profile's library, a profile's playlists and
// the playlist view. The root object calls it once at start.

namespace LibraryPages {
void install();
}
