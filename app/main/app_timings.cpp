/*
 * Keeps five process-wide intervals in milliseconds, each starting at its constant and replaceable
 * at run time. They are plain ints without a lock, so setters and getters belong on one thread. A
 * new value reaches whoever calls the getter next; a timer already started keeps the interval it
 * was given.
 */
#include "main/app_timings.h"

#include <QtGlobal>

namespace OndrixAppTimings {
namespace {
constexpr int kCloseConfirmationMs = 12000;
constexpr int kConnectivityCheckIntervalMs = 2000;
constexpr int kConnectivityProbeTimeoutMs = 10000;
constexpr int kResumeGracePeriodMs = 10000;
constexpr int kMemoryReleaseIdleMs = 3000;

int g_closeConfirmationMs = kCloseConfirmationMs;
int g_connectivityCheckIntervalMs = kConnectivityCheckIntervalMs;
int g_connectivityProbeTimeoutMs = kConnectivityProbeTimeoutMs;
int g_resumeGracePeriodMs = kResumeGracePeriodMs;
int g_memoryReleaseIdleMs = kMemoryReleaseIdleMs;
} // namespace

int closeConfirmationMs() { return g_closeConfirmationMs; }
// As in every setter here, anything below 1 is raised to 1: both 0 and -5 are stored as 1.
void setCloseConfirmationMs(int ms) { g_closeConfirmationMs = qMax(1, ms); }
int connectivityCheckIntervalMs() { return g_connectivityCheckIntervalMs; }
void setConnectivityCheckIntervalMs(int ms) { g_connectivityCheckIntervalMs = qMax(1, ms); }
int connectivityProbeTimeoutMs() { return g_connectivityProbeTimeoutMs; }
void setConnectivityProbeTimeoutMs(int ms) { g_connectivityProbeTimeoutMs = qMax(1, ms); }
int resumeGracePeriodMs() { return g_resumeGracePeriodMs; }
void setResumeGracePeriodMs(int ms) { g_resumeGracePeriodMs = qMax(1, ms); }
int memoryReleaseIdleMs() { return g_memoryReleaseIdleMs; }
void setMemoryReleaseIdleMs(int ms) { g_memoryReleaseIdleMs = qMax(1, ms); }

// An interval added above needs its line here too, or a shortened value would outlive the reset.
void resetToDefaults()
{
    g_closeConfirmationMs = kCloseConfirmationMs;
    g_connectivityCheckIntervalMs = kConnectivityCheckIntervalMs;
    g_connectivityProbeTimeoutMs = kConnectivityProbeTimeoutMs;
    g_resumeGracePeriodMs = kResumeGracePeriodMs;
    g_memoryReleaseIdleMs = kMemoryReleaseIdleMs;
}
} // namespace OndrixAppTimings
