#pragma once
// Registers the home branch's screens (the home page and the full listing of
// one of its sections) and the switch-profile sheet in the ViewRegistry. The
// root object calls it once at start.

namespace HomePages {
void install();
}
