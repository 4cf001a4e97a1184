#pragma once
// Registers the home page's map section (ViewRegistry) under its widget name,
// for the home screen to embed by name. The root object calls it once at start.

namespace HomeMapSectionViews {
void install();
}
