#pragma once
// Registers the play queue page (ViewRegistry) under its route's name. The
// root object calls it once at start.

namespace PlayQueuePages {
void install();
} // namespace PlayQueuePages
