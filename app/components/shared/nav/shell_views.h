#pragma once
// Registers the frame of the six-branch shell (ViewRegistry) under the name
// the router gives the shell's page. The root object calls it once at start.

namespace ShellViews {
void install();
} // namespace ShellViews
