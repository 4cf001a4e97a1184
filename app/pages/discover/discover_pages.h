#pragma once
// The discover screen and its filters sheet in the view registry.

namespace DiscoverPages {
void install();
} // namespace DiscoverPages
