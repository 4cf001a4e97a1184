#pragma once
// The local record of errors the user is never shown: framework warnings and
// errors, and failures of work nobody awaited. Entries go to a size-bounded
// file in the per-user application data folder, with anything that looks like
// a secret (tokens, passwords, codes, authorisation headers, cookies, key
// material) replaced before it is written.

#include <QString>

class ErrorLog {
public:
    ErrorLog() = delete;

    // One file is kept up to this size; a full file moves to "<file>.1" (the
    // previous one is dropped) and a new one starts.
    static constexpr qint64 kMaxFileBytes = 256 * 1024;
    // Longer entries are cut to this many characters (after redaction).
    static constexpr int kMaxEntryChars = 4000;

    // "<app local data>/logs/errors.log".
    static QString filePath();

    // Appends one line: time (UTC), kind and the redacted message. Safe from
    // any thread; an entry written while writing one (a warning of the file
    // layer itself) is dropped. Failures to write are ignored.
    static void write(const QString &kind, const QString &message);

    // The text with secrets replaced by "[redacted]".
    static QString redact(const QString &text);
};
