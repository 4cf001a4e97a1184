#pragma once

namespace ProfilePages {
// Registers the profile, gallery and profile sheet views by name.
void install();
} // namespace ProfilePages
