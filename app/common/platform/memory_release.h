#pragma once
// The process allocator's own memory policy. Qt's threads (image decoders,
// the network, the scene graph) each get a glibc arena of their own, and
// free memory stays in those arenas long after the views that used it are
// gone: the resident size keeps growing while the heap in use is flat.
// Where the allocator is not glibc's both calls do nothing.

namespace MemoryRelease {
// Caps the allocator's arenas; called once at start-up, before any thread
// but the first exists. False where there is no such setting.
bool limitAllocatorArenas(int arenas = 2);
// Gives the free pages of every arena back to the system. False where the
// allocator cannot (or had nothing to give back).
bool returnFreeMemory();
} // namespace MemoryRelease
