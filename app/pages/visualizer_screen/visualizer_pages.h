#pragma once
// Registers the visualizer screen (ViewRegistry) under its route's name, and
// the embedded web view it places by name, from the web view module, so the
// web engine loads with the screen and not before. The root object calls it
// once at start.

namespace VisualizerPages {
void install();
} // namespace VisualizerPages
