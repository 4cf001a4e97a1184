#pragma once
// Registers the fan-mail pages and sheets in the ViewRegistry. The root
// object calls it once at start.

namespace FanMailPages {
void install();
}
