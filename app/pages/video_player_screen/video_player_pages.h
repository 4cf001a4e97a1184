#pragma once
// Registers the video screens (ViewRegistry) under their routes' names. The
// root object calls it once at start.

namespace VideoPlayerPages {
void install();
} // namespace VideoPlayerPages
