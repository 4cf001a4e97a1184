#pragma once
// The settings pages and sheets, known to the router by name.

namespace SettingsPages {
void install();
} // namespace SettingsPages
