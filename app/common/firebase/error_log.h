#pragma once
// Where the program's messages go: framework warnings and errors, QML
// warnings, a failed start-up and failures of work nobody awaited. Each one,
// on one line with anything that looks like a secret (tokens, passwords,
// codes, authorisation headers, cookies, key material) already replaced,
// reaches the terminal (standard error), the log file in the program's data
// folder (rotated, bounded in size) and any listener inside the process (a
// test watching for warnings). Nothing is shown to the user or reported.

#include <QString>

#include <functional>

class ErrorLog {
public:
    ErrorLog() = delete;

    // Longer entries are cut to this many characters (after redaction).
    static constexpr int kMaxEntryChars = 4000;

    using Listener = std::function<void(const QString &kind, const QString &entry)>;
    // Listeners are called on the thread that wrote, one at a time.
    static int addListener(Listener listener);
    static void removeListener(int id);

    // Writes one entry (the redacted message on one line) to the terminal,
    // the log file and the listeners. Safe from any thread; an entry written
    // from inside a listener, or while the file is written, is dropped.
    static void write(const QString &kind, const QString &message);
    // A debug or info message: the terminal and the file, not the listeners.
    static void trace(const QString &kind, const QString &message);

    // The log file: "logs/ondrix.log" in the per-user data folder unless set.
    // Past kMaxLogFileBytes it becomes "ondrix.log.1" (replacing the one
    // before) and a new file begins, so the two hold at most twice that.
    static constexpr qint64 kMaxLogFileBytes = 1024 * 1024;
    static QString logFilePath();
    // Another file from now on (tests); empty: the default again.
    static void setLogFilePath(const QString &path);

    // The text with secrets replaced by "[redacted]".
    static QString redact(const QString &text);
};
