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
// Fixes the allocator's thresholds; called once at start-up with the arenas.
// Left to itself glibc raises them after each large free, so the pictures,
// painted items and driver buffers freed later stay in the arenas, cut up by
// small blocks, instead of going back to the system. False where there is no
// such setting.
bool fixAllocatorThresholds();
// Sizes the scene graph to what the window draws; called once at start-up,
// before the first window renders. The texture atlas otherwise takes the
// next power of two above the window (2048x1024 at 1440x900), held whole
// from the first small picture on; the window's depth buffer only sorts
// opaque batches, which the interface hardly has, yet costs a buffer of the
// window's size and an opaque variant of each pipeline the driver compiles.
// The render loop stays Qt's choice: the threaded loop's own allocations
// (a few MB) buy animations paced off the interface thread. A value the
// environment already sets stays.
void limitRendererMemory();
// Gives the free pages of every arena back to the system. False where the
// allocator cannot (or had nothing to give back).
bool returnFreeMemory();
} // namespace MemoryRelease
