/*
 * Turns numbers and JSON values into text by fixed rules. of() branches on the JSON type, calls
 * itself for the items of lists and maps, and leaves numbers not stored as integers to ofReal().
 * Texts are neither quoted nor escaped, so the result cannot in general be parsed back.
 */
#include "common/utils/value_text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <charconv>
#include <cmath>

QString ValueText::ofReal(double value)
{
    // NaN, infinity and zero are settled first: the first two have no exponent for the code at the
    // end to trim, and zero would otherwise fall into the exponent form.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0.0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    const double magnitude = std::fabs(value);
    char buf[64];
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double; 2.0 comes out as "2" and gains its ".0" below.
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
    // Steps over the "e" and the exponent's sign; the loop's bound keeps the last digit in place.
    int digitsAt = e + 2;
    while (digitsAt < text.size() - 1 && text.at(digitsAt) == QLatin1Char('0'))
        text.remove(digitsAt, 1);
    return text;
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
        const QVariant v = value.toVariant();
        // Integers skip the way through double, which would lose digits beyond 2^53.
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
        // QJsonObject iterates in key order, so equal objects give equal text.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            parts.append(it.key() + QStringLiteral(": ") + of(it.value()));
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return QStringLiteral("null");
}
