#pragma once
// Warnings and worse that a test wants to see or to forbid, recorded from the
// message handler; every message still reaches the handler installed before.

#include <QString>
#include <QStringList>

namespace testsupport {

// Starts recording; messages `ignore` accepts are left out.
void recordWarnings(bool (*ignore)(const QString &message) = nullptr);
// Puts the earlier handler back.
void stopRecordingWarnings();
// What was recorded since recording started (a test may clear it).
QStringList &recordedWarnings();

} // namespace testsupport
