/*
 * Restarts a one-shot timer on each navigationChanged signal and runs releaseNow() when it
 * expires. The engine is trimmed before the allocator is asked to return memory, so that what the
 * engine frees can go back in the same run.
 */
#include "main/idle_memory_release.h"

#include "common/platform/memory_release.h"
#include "ff/nav/app_router.h"
#include "main/app_timings.h"
#include "main/frame_marker.h"

#include <QQmlEngine>

#include <atomic>

namespace {
std::atomic<int> g_releasesRun{0};
IdleMemoryRelease *g_current = nullptr;
} // namespace

IdleMemoryRelease::IdleMemoryRelease(QQmlEngine *engine, AppRouter *router, QObject *parent)
    : QObject(parent), m_engine(engine)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &IdleMemoryRelease::releaseNow);
    if (router)
        connect(router, &AppRouter::navigationChanged, this, &IdleMemoryRelease::schedule);
    g_current = this;
}

IdleMemoryRelease::~IdleMemoryRelease()
{
    // A newer instance may hold the slot by now, and must keep it.
    if (g_current == this)
        g_current = nullptr;
}

IdleMemoryRelease *IdleMemoryRelease::current()
{
    return g_current;
}

void IdleMemoryRelease::schedule()
{
    // Starting a running timer restarts it: at 3000 ms, changes at 0 and 2000 ms give one release
    // at 5000 ms.
    m_timer.start(OndrixAppTimings::memoryReleaseIdleMs());
}

void IdleMemoryRelease::releaseNow()
{
    m_timer.stop();
    if (m_engine) {
        // The script heap first: its garbage holds components and items alive.
        m_engine->collectGarbage();
        m_engine->trimComponentCache();
    }
    const bool returned = MemoryRelease::returnFreeMemory();
    ++g_releasesRun;
    if (FrameMarker::enabled())
        FrameMarker::write("released");
    emit released(returned);
}

int IdleMemoryRelease::releasesRun()
{
    return g_releasesRun.load();
}
