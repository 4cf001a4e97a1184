#pragma once
// Reads the messages of one single-instance connection. A message is one line:
// a JSON array of strings without control characters, ended by a newline, at
// most kMaxMessageBytes long with its newline. Every message a chunk completes
// is returned, in order; a message too long or malformed fails the reader, and
// a failed reader takes nothing more (its connection is closed).
//
// Pure: no sockets, no event loop, so any byte stream can be fed to it.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <optional>

class SingleInstanceMessageReader {
public:
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;

    // The messages completed by `chunk`. When the chunk fails the reader, the
    // messages before the failing one are still returned.
    QList<QStringList> feed(QByteArrayView chunk);

    bool hasFailed() const { return m_failed; }
    // Bytes of a message begun and not ended yet.
    bool hasPartialMessage() const { return !m_pending.isEmpty(); }

    // One line without its newline; none when it is not a valid message.
    static std::optional<QStringList> decode(QByteArrayView line);
    // The line that carries `arguments`, newline included; none when they do
    // not fit in one message or hold control characters.
    static std::optional<QByteArray> encode(const QStringList &arguments);
    // Tab, line breaks and every other C0 control character, and DEL.
    static bool hasControlCharacter(const QString &text);

private:
    QByteArray m_pending;
    bool m_failed = false;
};
