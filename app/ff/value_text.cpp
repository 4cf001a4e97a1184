/*
 * Converts reals to text and back, and JSON values to readable text. Reals in the middle range are
 * written in plain decimals and the others with an exponent; the reader takes both forms, plus the
 * names for NaN and the infinities. JSON values are walked recursively, and numbers not stored as
 * integers go through the same real formatting. Nothing here depends on the locale or keeps state
 * between calls.
 */
#include "ff/value_text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <limits>

QString ValueText::ofReal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Zero lies below the plain-decimal range, so it is handled before the range test; the sign
    // bit tells -0.0 from 0.0, which compare equal.
    if (value == 0.0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    const double magnitude = std::fabs(value);
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back to the same value.
    // Below 1e21 that is at most 21 digits before the point, well within the buffer.
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        QString text = QString::fromLatin1(buf, int(res.ptr - buf));
        if (!text.contains(QLatin1Char('.')))
            text += QStringLiteral(".0");
        return text;
    }
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    QString text = QString::fromLatin1(buf, int(res.ptr - buf));
    // "1.5e-07" reads "1.5e-7".
    const int e = int(text.indexOf(QLatin1Char('e')));
    // Skips the 'e' and the exponent's sign. In "1.5e-07" the 'e' is at 3, so the zero at 5 goes;
    // the loop bound keeps the last digit.
    int digitsAt = e + 2;
    while (digitsAt < text.size() - 1 && text.at(digitsAt) == QLatin1Char('0'))
        text.remove(digitsAt, 1);
    return text;
}

std::optional<double> ValueText::toReal(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (text == QLatin1String("Infinity") || text == QLatin1String("+Infinity"))
        return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const QByteArray bytes = text.toLatin1();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // from_chars does not accept a leading plus, so it is stepped over here.
    if (*begin == '+')
        ++begin;
    if (begin == end)
        return std::nullopt;
    // from_chars would also take words such as "inf" and "nan". Requiring a digit or a point after
    // an optional minus leaves only the exact spellings tested above.
    const char first = *begin == '-' && begin + 1 < end ? begin[1] : *begin;
    if (!(first >= '0' && first <= '9') && first != '.')
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // The whole text must have been used: "1e400" gives infinity and "-1e-400" gives -0.0, but
    // "1e400x" is refused below.
    if (result.ec == std::errc::result_out_of_range && result.ptr == end) {
        // Beyond the range a number rounds to infinity, below it to zero.
        const bool negative = *begin == '-';
        const int e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
        const bool tiny = e >= 0 && e + 1 < text.size() && text.at(e + 1) == QLatin1Char('-');
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    // Trailing characters refuse the text, so "12px" is not read as 12.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

QString ValueText::of(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        // type() says Double for integers as well; the variant shows how the number is stored, and
        // a stored integer keeps digits a double might lose.
        const QVariant v = value.toVariant();
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        return ofReal(value.toDouble());
    }
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue &item : value.toArray())
            parts.append(of(item));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QStringList parts;
        // QJsonObject iterates in key order, not in the order of insertion: b set before a still
        // prints "{a: 2, b: 1}".
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            parts.append(it.key() + QStringLiteral(": ") + of(it.value()));
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return QStringLiteral("null");
}
