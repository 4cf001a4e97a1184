#include "common/platform/memory_release.h"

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

bool returnFreeMemory()
{
#if defined(__GLIBC__)
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

} // namespace MemoryRelease
