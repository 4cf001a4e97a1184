/*
 * Turns a byte stream into argument lists and back. feed gathers bytes in m_pending until a
 * newline arrives, hands the finished line to decode and stops for good at the first line it
 * cannot accept. encode applies the same size cap and control-character check on the sending side,
 * so a message the reader would refuse for either reason is never produced.
 */
#include "host/single_instance_message_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <algorithm>

bool SingleInstanceMessageReader::hasControlCharacter(const QString &text)
{
    // Arguments are addresses and options; an address carries control
    // characters only percent-encoded. Inside one argument they serve only to
    // forge extra fields or lines wherever it is shown, logged or parsed.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

std::optional<QStringList> SingleInstanceMessageReader::decode(QByteArrayView line)
{
    if (line.size() + 1 > kMaxMessageBytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(line);
    if (utf8.hasError())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QStringList args;
    const QJsonArray array = doc.array();
    for (const QJsonValue &v : array) {
        if (!v.isString() || hasControlCharacter(v.toString()))
            return std::nullopt;
        args.append(v.toString());
    }
    return args;
}

std::optional<QByteArray> SingleInstanceMessageReader::encode(const QStringList &arguments)
{
    if (std::any_of(arguments.begin(), arguments.end(), hasControlCharacter))
        return std::nullopt;
    // Compact form keeps the array on one line; the indented form would put newlines inside the
    // message, and feed would cut it there.
    QByteArray line = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    line += '\n';
    if (line.size() > kMaxMessageBytes)
        return std::nullopt;
    return line;
}

QList<QStringList> SingleInstanceMessageReader::feed(QByteArrayView chunk)
{
    QList<QStringList> messages;
    while (!m_failed && !chunk.isEmpty()) {
        // For a chunk of ["a"], a newline and ["b, the first pass takes 5 bytes and completes a
        // message; the second leaves ["b in m_pending for the next call.
        const qsizetype newline = chunk.indexOf('\n');
        const qsizetype take = newline < 0 ? chunk.size() : newline;
        // The cap holds for each message, however the bytes were split into reads.
        if (m_pending.size() + take + 1 > kMaxMessageBytes) {
            m_failed = true;
            break;
        }
        m_pending.append(chunk.first(take));
        if (newline < 0)
            break;
        chunk = chunk.sliced(newline + 1);
        std::optional<QStringList> message = decode(m_pending);
        m_pending.clear();
        if (!message) {
            m_failed = true;
            break;
        }
        messages.append(std::move(*message));
    }
    if (m_failed)
        m_pending.clear();
    return messages;
}
