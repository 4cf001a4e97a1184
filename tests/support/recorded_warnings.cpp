/*
 * Keeps a process-wide list of the messages above debug and info level that the ignore function
 * lets through, and passes messages on to the earlier handler.
 */
#include "support/recorded_warnings.h"

#include <QtGlobal>

namespace testsupport {

namespace {

QStringList g_recorded;
QtMessageHandler g_previous = nullptr;
bool (*g_ignore)(const QString &) = nullptr;

void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !(g_ignore && g_ignore(message)))
        g_recorded << message;
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

void recordWarnings(bool (*ignore)(const QString &message))
{
    // Set before the handler goes in, so the first message is already filtered.
    g_ignore = ignore;
    g_previous = qInstallMessageHandler(record);
}

void stopRecordingWarnings()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QStringList &recordedWarnings()
{
    return g_recorded;
}

} // namespace testsupport
