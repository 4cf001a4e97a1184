/*
 * Classifies values as JSON objects or arrays, makes time-based identifiers, and cuts or formats
 * short texts and dates. The QVariant object test sorts by stored type and hands JSON values and
 * texts to the QJsonValue one. Identifiers share one process-wide last timestamp, the only state
 * here that changes between calls. Date text that cannot be read comes back unchanged.
 */
#include "common/utils/utils_values.h"

#include "common/utils/formatters.h"
#include "ff/ff_util.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>

namespace Utils {

bool isJSONObject(const QJsonValue &value)
{
    if (value.isObject())
        return true;
    if (!value.isString())
        return false;
    // Any JSON value in the text counts, scalars too.
    QJsonParseError error;
    // The brackets let scalars parse, since a JSON document needs an array or object at its top.
    // The size test then wants a single value: "5" becomes [5] and passes, while "" becomes [] and
    // "1,2" becomes [1,2], and both fail.
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + value.toString().toUtf8() + QByteArray("]"), &error);
    return error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1;
}

bool isJSONObject(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QVariantMap>() || type == QMetaType::fromType<QVariantHash>()
        || type == QMetaType::fromType<QJsonObject>())
        return true;
    if (type == QMetaType::fromType<QJsonValue>())
        return isJSONObject(value.toJsonValue());
    if (type == QMetaType::fromType<QString>())
        return isJSONObject(QJsonValue(value.toString()));
    return false;
}

bool isJSONArray(const QJsonValue &value)
{
    return value.isArray();
}

bool isJSONArray(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QJsonValue>())
        return value.toJsonValue().isArray();
    if (type == QMetaType::fromType<QJsonArray>())
        return true;
    if (type == QMetaType::fromType<QString>())
        return false;
    // Lists of anything JSON can hold; other lists fail to encode.
    if (type == QMetaType::fromType<QVariantList>() || type == QMetaType::fromType<QStringList>())
        return QJsonValue::fromVariant(value).isArray();
    return false;
}

QString generateUniqueTimeBasedString()
{
    // 100-nanosecond intervals since 1582-10-15, the UUID epoch.
    constexpr quint64 gregorianOffset = 0x01B21DD213814000ULL;
    static std::atomic<quint64> last{0};
    // Clock sequence and node are drawn once per process, so identifiers made by two processes at
    // the same time are still very unlikely to collide.
    static const quint16 clockSequence = quint16(QRandomGenerator::system()->bounded(0x4000));
    static const quint64 node = [] {
        // A random node id marks itself with the multicast bit.
        quint64 n = QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFULL;
        return n | 0x010000000000ULL;
    }();

    // One millisecond is 10000 units of 100 nanoseconds.
    quint64 now = quint64(QDateTime::currentMSecsSinceEpoch()) * 10000ULL + gregorianOffset;
    quint64 previous = last.load();
    quint64 timestamp;
    do {
        // Timestamps strictly rise: a second call in the same millisecond, or one after the clock
        // was set back, takes previous + 1. A failed exchange reloads previous with the current
        // value and the choice is made again, so two threads cannot get the same timestamp.
        timestamp = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, timestamp));

    const quint32 timeLow = quint32(timestamp & 0xFFFFFFFFULL);
    const quint16 timeMid = quint16((timestamp >> 32) & 0xFFFF);
    // The top four bits give way to version 1: 0x01EE becomes 0x11EE.
    const quint16 timeHiAndVersion = quint16(((timestamp >> 48) & 0x0FFF) | 0x1000);
    // The top two bits become 10, the standard UUID variant: a sequence of 0x1234 gives 0x92 and
    // 0x34, printed as "9234".
    const quint8 clockHi = quint8(((clockSequence >> 8) & 0x3F) | 0x80);
    const quint8 clockLow = quint8(clockSequence & 0xFF);
    auto hex = [](quint64 v, int digits) { return QString::number(v, 16).rightJustified(digits, QLatin1Char('0')); };
    return hex(timeLow, 8) + QLatin1Char('-') + hex(timeMid, 4) + QLatin1Char('-') + hex(timeHiAndVersion, 4)
        + QLatin1Char('-') + hex(clockHi, 2) + hex(clockLow, 2) + QLatin1Char('-') + hex(node, 12);
}

QString getAlbumLength(const QJsonArray &songs)
{
    return Formatters::getAlbumLength(songs);
}

QString getNFTTokenSerialNumber(const QString &tokenIdWithSerial)
{
    const QStringList parts = tokenIdWithSerial.split(QLatin1Char('/'));
    // Only the second part is returned, so "0.0.123/7" gives "7" and "a/b/c" gives "b".
    return parts.size() < 2 ? QString() : parts.at(1);
}

QString replaceLastAppearanceOfCharacter(const QString &text)
{
    // The character is fixed to the line break, and the last one goes wherever it stands: "a\nb"
    // becomes "ab".
    const qsizetype index = text.lastIndexOf(QLatin1Char('\n'));
    if (index < 0)
        return text;
    QString out = text;
    out.remove(index, 1);
    return out;
}

QString getCurrentTime()
{
    return formatDateWithPattern(QStringLiteral("MM-dd-yyyy HH:mm:ss"), QDateTime::currentDateTime());
}

QString formatDateToReadableString(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QString();
    // Date, optional time with fraction, optional zone: the ISO 8601 forms.
    static const QRegularExpression iso(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QRegularExpressionMatch m = iso.match(*text);
    if (!m.hasMatch())
        return *text;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int msec = 0;
    // The fraction is cut or zero-filled to three digits: "5" gives 500 ms and "123456" gives 123.
    if (m.hasCaptured(7))
        msec = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    // Missing time parts convert to 0, so a date alone means midnight. The pattern lets month 13
    // or hour 25 through; the validity test below catches them.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    if (!date.isValid() || !time.isValid())
        return *text;
    QDateTime dateTime;
    // No zone means local time. Group 9, the sign, is captured only for a numeric offset, so a
    // zone without it is Z. "-05:30" gives -(5 * 3600 + 30 * 60) = -19800 seconds.
    if (!m.hasCaptured(8)) {
        dateTime = QDateTime(date, time);
    } else if (m.hasCaptured(9)) {
        const int sign = m.captured(9) == QLatin1String("-") ? -1 : 1;
        const int offset = sign * (m.captured(10).toInt() * 3600 + m.captured(11).toInt() * 60);
        dateTime = QDateTime(date, time, Qt::OffsetFromUTC, offset);
    } else {
        dateTime = QDateTime(date, time, Qt::UTC);
    }
    if (!dateTime.isValid())
        return *text;
    return formatDateWithPattern(QStringLiteral("yMMMd"), dateTime) + QLatin1Char(' ')
        + formatDateWithPattern(QStringLiteral("jm"), dateTime);
}

} // namespace Utils
