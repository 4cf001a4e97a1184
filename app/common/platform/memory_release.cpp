#include "common/platform/memory_release.h"

#include "common/platform/on_demand_library.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#  include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#  include <link.h>
#  include <sys/mman.h>
#  include <unistd.h>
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

qint64 releaseLibraryPages()
{
#if defined(Q_OS_LINUX)
    struct Scan {
        QString folder;
        uintptr_t page = 0;
        // Read-only ranges, and every range that is or was writable.
        std::vector<std::pair<uintptr_t, uintptr_t>> readOnly, written;
    } scan;
    // A debugger's breakpoints are written into the code: left alone.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("TracerPid:") && line.mid(10).trimmed() != "0")
                return 0;
        }
    }
    scan.folder = QDir::cleanPath(OnDemandLibrary::applicationLibraryFolder());
    scan.page = uintptr_t(sysconf(_SC_PAGESIZE));
    if (scan.folder.isEmpty() || scan.page == 0)
        return 0;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) -> int {
            auto *s = static_cast<Scan *>(data);
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0;
            // The application's own: the library and those loaded beside it on demand.
            const QFileInfo file(QString::fromLocal8Bit(info->dlpi_name));
            if (file.absolutePath() != s->folder
                || !(file.fileName().startsWith(QLatin1String("libapp.")) || file.fileName().startsWith(QLatin1String("libondrix_"))))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr) &ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD && ph.p_type != PT_GNU_RELRO)
                    continue;
                const uintptr_t from = (info->dlpi_addr + ph.p_vaddr) & ~(s->page - 1);
                const uintptr_t to = (info->dlpi_addr + ph.p_vaddr + ph.p_memsz + s->page - 1) & ~(s->page - 1);
                if (ph.p_type == PT_GNU_RELRO || (ph.p_flags & PF_W))
                    s->written.emplace_back(from, to);
                else
                    s->readOnly.emplace_back(from, to);
            }
            return 0;
        },
        &scan);
    qint64 released = 0;
    for (auto [from, to] : scan.readOnly) {
        // A page shared with a written range keeps what was written to it.
        for (const auto &[wFrom, wTo] : scan.written) {
            if (wFrom < to && from < wTo) {
                if (wFrom <= from)
                    from = std::max(from, wTo);
                else
                    to = std::min(to, wFrom);
            }
        }
        if (from < to && madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED) == 0)
            released += qint64(to - from);
    }
    return released;
#else
    return 0;
#endif
}

} // namespace MemoryRelease
