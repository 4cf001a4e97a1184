/*
 * Puts process-wide handlers for Qt messages and std::terminate in place and passes what they
 * catch to ErrorLog. File-level variables remember whether they are installed and which handlers
 * they replaced; listenForFfErrors fills these and removeErrorHandlers restores from them.
 */
#include "common/firebase/firebase_utils.h"

#include "common/firebase/error_log.h"
#include "common/notifiers/app_state.h"
#include "ff/frame_scheduler.h"

#include <QtGlobal>

#include <exception>

namespace {

bool g_installed = false;
QtMessageHandler g_previousMessageHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

QString kindOf(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return QStringLiteral("warning");
    case QtCriticalMsg:
        return QStringLiteral("critical");
    case QtFatalMsg:
        return QStringLiteral("fatal");
    case QtDebugMsg:
        return QStringLiteral("debug");
    default:
        return QStringLiteral("info");
    }
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QString text = message;
    // Qt gives messages logged without a category the name "default", which would add nothing.
    // Category "qml" with text "x" is logged as "qml: x".
    if (context.category && qstrcmp(context.category, "default") != 0)
        text = QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
    if (type == QtDebugMsg || type == QtInfoMsg)
        ErrorLog::trace(kindOf(type), text);
    else
        ErrorLog::write(kindOf(type), text);
    // A fatal message ends the process once this returns.
}

QString describe(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("unknown error");
    // An exception_ptr cannot be inspected directly; rethrowing it is the way to reach what().
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void terminateHandler()
{
    // std::terminate can also be called with no exception in flight; the entry then reads
    // "terminated: unknown error".
    ErrorLog::write(QStringLiteral("fatal"), QStringLiteral("terminated: ") + describe(std::current_exception()));
    if (g_previousTerminate)
        g_previousTerminate();
    // A terminate handler must not return, so this covers a missing or returning predecessor.
    std::abort();
}

} // namespace

void FirebaseUtils::listenForFfErrors()
{
    // Installing twice would save terminateHandler as its own predecessor, and it would then call
    // itself without end.
    if (g_installed)
        return;
    g_installed = true;
    g_previousMessageHandler = qInstallMessageHandler(messageHandler);
    g_previousTerminate = std::set_terminate(terminateHandler);
}

bool FirebaseUtils::errorHandlersInstalled()
{
    return g_installed;
}

void FirebaseUtils::removeErrorHandlers()
{
    if (!g_installed)
        return;
    g_installed = false;
    qInstallMessageHandler(g_previousMessageHandler);
    std::set_terminate(g_previousTerminate);
    g_previousMessageHandler = nullptr;
    g_previousTerminate = nullptr;
}

QCoro::Task<std::optional<QString>> FirebaseUtils::getFirebaseAppCheckToken()
{
    AppState::instance();
    co_return std::nullopt;
}

void FirebaseUtils::requestFCMNotificationPermission()
{
    FrameScheduler::afterFrame([] {});
}

void FirebaseUtils::recordError(const QString &context, std::exception_ptr error)
{
    ErrorLog::write(QStringLiteral("error"), context + QStringLiteral(": ") + describe(error));
}
