/*
 * Builds display texts and absolute addresses from platform values, without keeping any state. The
 * amount formatters share one helper that works on DecimalNumber, so the digits shown do not pass
 * through binary floating point on the way. Song and album lengths are split into hours, minutes
 * and seconds by separate rules, and media paths are joined to the platform origin unless they
 * already are addresses.
 */
#include "common/utils/formatters.h"

#include "common/services/endpoints.h"
#include "common/utils/decimal_number.h"
#include "common/utils/phone_numbers.h"
#include "ff/value_text.h"

#include <QLocale>
#include <QTimeZone>
#include <QUrl>

#include <cmath>

namespace {

constexpr int kPlimDecimals = 8;

bool isAbsent(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined();
}

// Shared path of the amount formatters. `scale` moves the decimal point before rounding to
// `decimals`: a raw 150000000 with scale -8 and 8 decimals reads "1.50000000". Null or undefined
// gives `whenNull`, while a value that is present but unreadable gives an empty text, so the two
// cases stay distinguishable.
QString fixed(const QJsonValue &value, int scale, int decimals, bool separators, const QString &whenNull)
{
    if (isAbsent(value))
        return whenNull;
    const std::optional<DecimalNumber> number = DecimalNumber::fromJson(value);
    if (!number)
        return QString();
    return number->scaled(scale).toFixed(decimals, separators);
}

QString twoDigits(qint64 v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// Remainder with the sign of the divisor, so that it is never negative.
double floorMod(double a, double b)
{
    const double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

} // namespace

QString Formatters::formatPLIMAmount(const QJsonValue &rawAmount)
{
    return fixed(rawAmount, -kPlimDecimals, kPlimDecimals, false, QStringLiteral("0.0"));
}

QString Formatters::formatAmount(const QJsonValue &amount)
{
    return fixed(amount, 0, kPlimDecimals, false, QStringLiteral("0.0"));
}

QString Formatters::formatDecimalNumberWithCommas(const QJsonValue &number, int precision)
{
    // A negative precision counts as 0 decimals.
    return fixed(number, 0, std::max(precision, 0), true, QStringLiteral("0.0"));
}

QString Formatters::formatNumberWithCommas(const QJsonValue &number)
{
    return fixed(number, 0, 0, true, QStringLiteral("0"));
}

double Formatters::formatDecimalPlaces(double value)
{
    const std::optional<DecimalNumber> number = DecimalNumber::fromDouble(value);
    // A value that has no decimal form is handed back unchanged instead of being replaced by a
    // number.
    if (!number)
        return value;
    return number->rounded(2).toDouble();
}

QString Formatters::capitalizeString(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // A character outside the basic plane is two code units; keep it whole.
    const int first = text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

QString Formatters::imagePathToURL(const QString &path)
{
    if (path.startsWith(QLatin1String("http")))
        return path;
    QString p = path;
    // Exactly one leading slash is added or removed, so "a.png", "/a.png" and "//a.png" all end up
    // as the origin followed by "/a.png".
    if (!p.startsWith(QLatin1Char('/')))
        p.prepend(QLatin1Char('/'));
    if (p.startsWith(QLatin1String("//")))
        p.remove(0, 1);
    return endpointsBaseUrl() + p;
}

QString Formatters::formatMediaResourceUrl(const QString &path)
{
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
        return path;
    return endpointsBaseUrl() + QLatin1Char('/') + path;
}

QString Formatters::mediaPathToURL(const QString &path)
{
    // An empty path must stay empty, since the image rule would turn it into the bare origin with
    // a slash, which looks like a real address to the caller.
    if (path.isEmpty() || !QUrl(path).scheme().isEmpty())
        return path;
    return imagePathToURL(path);
}

QString Formatters::getFormattedSongLength(const QJsonValue &seconds)
{
    // The value's text form must read as an integer; reals and other texts do not.
    const QString text = ValueText::of(seconds);
    bool ok = false;
    const qint64 s = text.trimmed().toLongLong(&ok);
    if (!ok)
        return QStringLiteral("00:00");
    // The qint64 argument selects the integer overload; passing the QJsonValue again would
    // recurse.
    return getFormattedSongLength(s);
}

QString Formatters::getFormattedSongLength(qint64 s)
{
    // Truncating division with a non-negative remainder, so no part is negative
    // but the leading one.
    auto mod = [](qint64 a, qint64 b) { const qint64 r = a % b; return r < 0 ? r + b : r; };
    // Minutes are not reduced here because they stay below 60 under an hour: 75 gives "01:15".
    // From 3600 on, the hour is taken out first, so 3661 gives "01:01:01".
    if (s < 3600)
        return twoDigits(s / 60) + QLatin1Char(':') + twoDigits(mod(s, 60));
    return twoDigits(s / 3600) + QLatin1Char(':') + twoDigits(mod(s, 3600) / 60) + QLatin1Char(':')
        + twoDigits(mod(s, 60));
}

QString Formatters::getAlbumLength(const QJsonArray &songs)
{
    double sum = 0;
    for (const QJsonValue &song : songs) {
        const QJsonValue length = song.toObject().value(QLatin1String("entity")).toObject().value(QLatin1String("length"));
        // Entries whose length is missing or unreadable add nothing to the total and do not spoil
        // the rest.
        if (const std::optional<DecimalNumber> n = DecimalNumber::parse(ValueText::of(length)))
            sum += n->toDouble();
    }
    // The sum must be finite before the conversions to qint64 below, which are undefined for
    // infinity and NaN.
    if (!std::isfinite(sum))
        sum = 0;
    // For 3900 seconds this gives 1 hour, a rest of 300 and so 5 minutes, shown as "1 hr, 5 mins".
    const double hours = std::floor(sum / 3600);
    const double rest = floorMod(sum, 3600);
    const double minutes = std::trunc(rest / 60);
    const double seconds = std::floor(floorMod(rest, 60));
    const auto whole = [](double v) { return QString::number(qint64(v)); };

    QString hoursPart;
    if (hours != 0)
        hoursPart = whole(hours) + (hours == 1 ? QStringLiteral(" hr") : QStringLiteral(" hrs"));
    QString minutesPart;
    if (minutes != 0)
        minutesPart = whole(minutes) + (minutes == 1 ? QStringLiteral(" min") : QStringLiteral(" mins"));
    if (!hoursPart.isEmpty() && !minutesPart.isEmpty())
        return hoursPart + QStringLiteral(", ") + minutesPart;
    if (!hoursPart.isEmpty())
        return hoursPart;
    if (!minutesPart.isEmpty())
        return minutesPart;
    // Seconds appear only when both hours and minutes are zero, so 3659 seconds read "1 hr", and
    // an empty listing reads "0 sec".
    return whole(seconds) + QStringLiteral(" sec");
}

QString Formatters::timestampToDateAndTime(double unixSeconds)
{
    // The span of representable moments: 10^8 days either side of the epoch.
    constexpr double kMaxMs = 8.64e15;
    const double ms = std::round(unixSeconds * 1000.0);
    // The range check comes before the cast to qint64, as a double outside that type's range has
    // no defined conversion. NaN and infinity are caught by the first test.
    if (!std::isfinite(ms) || std::fabs(ms) > kMaxMs)
        return QString();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::LocalTime);
    // The C locale keeps digits and separators the same whatever the user's system language is.
    return QLocale::c().toString(local, QStringLiteral("MM/dd/yyyy \u00B7 HH:mm"));
}

QDateTime Formatters::convertUTCDateTimeToLocal(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QDateTime();
    const QTime t = dateTime.time();
    // The date and time fields are taken as they stand and relabelled as UTC; the zone that
    // `dateTime` itself carries is ignored, and milliseconds are dropped.
    const QDateTime utc(dateTime.date(), QTime(t.hour(), t.minute(), t.second()), QTimeZone::utc());
    return utc.toLocalTime();
}

std::optional<QJsonObject> Formatters::separatePhoneNumberAndDialCode(const QString &phoneNumber)
{
    const std::optional<PhoneNumberSplit> split = PhoneNumbers::split(phoneNumber);
    if (!split)
        return std::nullopt;
    return QJsonObject{
        {QStringLiteral("dialCode"), split->dialCode},
        {QStringLiteral("countryCode"), split->countryCode},
        {QStringLiteral("phoneNumberWithoutDialCode"), split->nationalPart},
    };
}
