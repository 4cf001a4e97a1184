#pragma once
// Every interval the root object and the start-up run with, in one place so
// tests can shorten them.

namespace OndrixAppTimings {
// How long a first press of the close button keeps the second press armed (12 s).
int closeConfirmationMs();
void setCloseConfirmationMs(int ms);
// How often the connection is probed (2 s).
int connectivityCheckIntervalMs();
void setConnectivityCheckIntervalMs(int ms);
// How long one probe may take before it counts as offline (10 s).
int connectivityProbeTimeoutMs();
void setConnectivityProbeTimeoutMs(int ms);
// How long after a resume no connectivity toast is shown (10 s).
int resumeGracePeriodMs();
void setResumeGracePeriodMs(int ms);
// How long the pages stay unchanged before closed pages' memory is released (3 s).
int memoryReleaseIdleMs();
void setMemoryReleaseIdleMs(int ms);
// Restores every interval above.
void resetToDefaults();
} // namespace OndrixAppTimings
