#pragma once
// Registers the song owner's screens (metadata, custom splits, promotion,
// listen history) under their routes' names. The root object calls it once at start.

namespace SongPages {
void install();
} // namespace SongPages
