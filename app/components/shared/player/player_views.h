#pragma once
// Registers the player views the shell places (ViewRegistry) under the names
// of the shell's slots. The root object calls it once at start.

namespace PlayerViews {
void install();
} // namespace PlayerViews
