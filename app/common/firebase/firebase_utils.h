#pragma once
// The error handlers the start-up installs, and two hooks that do nothing on
// this platform (app-check token, notification permission).
//
// Errors are never shown to the user: framework warnings and errors,
// failures of work started without awaiting it, and a fatal end go to the
// error log (ErrorLog: the terminal, the log file, listeners), secrets removed.

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

class FirebaseUtils {
public:
    FirebaseUtils() = delete;

    // Installs the framework message handler (every message of the toolkit
    // and its views goes to the error log, redacted; debug and info ones to
    // its terminal and file only) and the handler of a fatal end (what ended
    // the process is recorded first). A second call does nothing.
    static void listenForFfErrors();
    static bool errorHandlersInstalled();
    // Puts the handlers that were in force before listenForFfErrors back.
    static void removeErrorHandlers();

    // Always none on this platform; makes sure the application state exists.
    static QCoro::Task<std::optional<QString>> getFirebaseAppCheckToken();
    // Schedules, after the current frame, a step that does nothing.
    static void requestFCMNotificationPermission();

    // A failure of work nobody awaited: recorded, and the process goes on.
    static void recordError(const QString &context, std::exception_ptr error);

    // Runs `task` without awaiting it; a failure is recorded under `context`.
    template<typename T>
    static void runDetached(QCoro::Task<T> task, const char *context)
    {
        [](QCoro::Task<T> t, QString where) -> QCoro::Task<void> {
            try {
                co_await std::move(t);
            } catch (...) {
                recordError(where, std::current_exception());
            }
        }(std::move(task), QString::fromLatin1(context));
    }
};
