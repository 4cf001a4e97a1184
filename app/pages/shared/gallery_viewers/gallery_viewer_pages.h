#pragma once
// Registers the full-window gallery viewers under their routes' names. The
// root object calls it once at start.

namespace GalleryViewerPages {
void install();
} // namespace GalleryViewerPages
