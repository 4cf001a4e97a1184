#pragma once
// Where the errors the user is never shown go: framework warnings and
// errors, and failures of work nobody awaited. The program drops them:
// nothing is shown, printed, written to a file or reported. Only a listener
// inside the process (a test watching for warnings) sees them, one line each,
// with anything that looks like a secret (tokens, passwords, codes,
// authorisation headers, cookies, key material) already replaced.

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

    // Hands one entry (the redacted message on one line) to the listeners;
    // with none, it is dropped. Safe from any thread; an entry written from
    // inside a listener is dropped.
    static void write(const QString &kind, const QString &message);

    // The text with secrets replaced by "[redacted]".
    static QString redact(const QString &text);
};
