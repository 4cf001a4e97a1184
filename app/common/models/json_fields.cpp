/*
 * Converts single JSON values into typed ones, giving none when the type or content doesn't fit,
 * so that callers choose their own defaults. The exception is `textOrNumber`, which answers with
 * an empty string. The functions keep no data between calls, and `id` relies on `whole` for its
 * numbers.
 */
#include "common/models/json_fields.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace JsonFields {

std::optional<QString> text(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

QString textOrNumber(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return value.toVariant().toString();
    return {};
}

std::optional<bool> flag(const QJsonValue &value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// Text is read as an integer directly, so "9007199254740993" comes through exactly, while the same
// value sent as a number is above the limit and gives none. 3.0 gives 3; 2.5 gives none in either
// form.
std::optional<qint64> whole(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Beyond 2^53 a double no longer holds every whole number.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9007199254740992.0)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<double> number(const QJsonValue &value)
{
    double d = 0;
    if (value.isDouble()) {
        d = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Needed for text too, since "inf" and "nan" parse as doubles.
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<QString> id(const QJsonValue &value)
{
    if (value.isString()) {
        // Text is kept exactly as sent, so "007" and "7" stay different ids. Numbers must be
        // whole: 5 gives "5", 5.5 gives none.
        const QString s = value.toString();
        if (s.isEmpty())
            return std::nullopt;
        return s;
    }
    if (value.isDouble()) {
        if (const auto n = whole(value))
            return QString::number(*n);
    }
    return std::nullopt;
}

std::optional<QStringList> texts(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList out;
    // Other elements are skipped, so an array without any text gives an empty list, not none.
    for (const QJsonValue &item : value.toArray()) {
        if (item.isString())
            out.append(item.toString());
    }
    return out;
}

std::optional<QJsonObject> object(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QDateTime> utcDateTime(const QJsonValue &value)
{
    const QString trimmed = value.toString().trimmed();
    if (!value.isString() || trimmed.isEmpty())
        return std::nullopt;
    QDateTime read = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (read.isValid()) {
        // A time without a zone is parsed as local but meant as UTC, so its fields are relabelled,
        // not shifted: 10:00:00 stays 10:00 UTC on any device. With an offset, 10:00:00+02:00
        // becomes 08:00 UTC.
        if (read.timeSpec() == Qt::LocalTime)
            return QDateTime(read.date(), read.time(), QTimeZone::utc());
        return read.toUTC();
    }
    // Only the date and time fields are read: whatever follows them (a zone
    // name of one or more words, or nothing) is not.
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z]{3}) (\\d{1,2}) (\\d{4}) (\\d{1,2}):(\\d{2}):(\\d{2})(?:\\s|$)"));
    const QRegularExpressionMatch match = form.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    // Day and hour are padded because the format expects two digits: "Mar 5 2024 7:08:09" becomes
    // "Mar 05 2024 07:08:09". The English locale keeps month names independent of the device's
    // language.
    const QDateTime plain = QLocale(QLocale::English).toDateTime(
        match.captured(1) + QLatin1Char(' ') + match.captured(2).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ')
            + match.captured(3) + QLatin1Char(' ') + match.captured(4).rightJustified(2, QLatin1Char('0'))
            + QLatin1Char(':') + match.captured(5) + QLatin1Char(':') + match.captured(6),
        QStringLiteral("MMM dd yyyy HH:mm:ss"));
    // The pattern checks digits, not ranges, so an hour of 25 gets this far and is refused here.
    if (!plain.isValid())
        return std::nullopt;
    return QDateTime(plain.date(), plain.time(), QTimeZone::utc());
}

std::optional<QDateTime> epochSeconds(const QJsonValue &value)
{
    double seconds = 0;
    if (value.isDouble()) {
        seconds = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        seconds = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(seconds))
        return std::nullopt;
    // Fractions survive to the nearest millisecond: 1.5 seconds gives 1500. Zero is a valid time,
    // the start of 1970, not none.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(seconds * 1000.0)), QTimeZone::utc());
}

} // namespace JsonFields
