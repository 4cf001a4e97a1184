#pragma once
// Registers the shared sheets' views under their names (ViewRegistry). The
// root object calls it once at start, before any sheet opens.

namespace DropupViews {
void install();
} // namespace DropupViews
