#include "common/platform/memory_release.h"

#include <QByteArray>
#include <QtGlobal>

#if defined(__GLIBC__)
#  include <malloc.h>
#endif

namespace MemoryRelease {

bool limitAllocatorArenas(int arenas)
{
#if defined(__GLIBC__)
    return mallopt(M_ARENA_MAX, qMax(1, arenas)) == 1;
#else
    Q_UNUSED(arenas);
    return false;
#endif
}

bool fixAllocatorThresholds()
{
#if defined(__GLIBC__)
    // Blocks of 256 KiB or more are mapped apart and unmapped when freed; the
    // heap's top is given back once that much of it is free.
    constexpr int kThreshold = 256 * 1024;
    const bool mapped = mallopt(M_MMAP_THRESHOLD, kThreshold) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, kThreshold) == 1;
    return mapped && trimmed;
#else
    return false;
#endif
}

void limitRendererMemory()
{
    // 512 by 512 pixels: the cards' and avatars' small pictures share it;
    // a larger one gets its own texture, of its own size.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH"))
        qputenv("QSG_ATLAS_WIDTH", "512");
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
        qputenv("QSG_ATLAS_HEIGHT", "512");
    if (!qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER"))
        qputenv("QSG_NO_DEPTH_BUFFER", "1");
}

bool returnFreeMemory()
{
#if defined(__GLIBC__)
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

} // namespace MemoryRelease
