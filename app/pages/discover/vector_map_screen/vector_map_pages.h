#pragma once
// Registers the artists map page (ViewRegistry) under its route's name. The
// root object calls it once at start.

namespace VectorMapPages {
void install();
}
