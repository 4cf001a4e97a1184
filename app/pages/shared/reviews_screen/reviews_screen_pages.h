#pragma once
// Registers the reviews screen under its route's name (ViewRegistry). The root object calls it once at start.

namespace ReviewsScreenPages {
void install();
} // namespace ReviewsScreenPages
