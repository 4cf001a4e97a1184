#pragma once
// How the typed values read one field of a platform map. Absent, null and a
// value of the wrong JSON type all read as "not there" (none); a number sent
// as text ("12", "12.5") reads as the number; ids become text so that 5, 5.0
// and "5" are one id.

#include "common/utils/money.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QList>
#include <QStringList>

#include <optional>
#include <type_traits>

namespace JsonFields {

// A text, or none.
std::optional<QString> text(const QJsonValue &value);
// A text, or "" when there is none.
inline QString textOr(const QJsonValue &value) { return text(value).value_or(QString()); }
// A text as it is, a number in its shortest decimal form, "" for the rest.
QString textOrNumber(const QJsonValue &value);
// A JSON boolean, or none (the text "true" is not a boolean).
std::optional<bool> flag(const QJsonValue &value);
// A whole number, from a number or a numeric text without a fraction.
std::optional<qint64> whole(const QJsonValue &value);
// A finite number, or its decimal digits as text ("4.5"); none for anything else.
std::optional<double> number(const QJsonValue &value);
// An id: a text as it is (not empty), a whole number in decimal digits.
std::optional<QString> id(const QJsonValue &value);
// The same id as text, "" when there is none (a path segment, a comparison).
inline QString idText(const QJsonValue &value) { return id(value).value_or(QString()); }
// The texts of a list, its other elements skipped; none when not a list.
std::optional<QStringList> texts(const QJsonValue &value);
// The map, or none.
std::optional<QJsonObject> object(const QJsonValue &value);
// Whole tokens (number or numeric text) at `decimals`.
inline std::optional<Money> tokens(const QJsonValue &value, int decimals = Money::kPlimDecimals)
{
    return Money::fromJson(value, decimals);
}
// A platform date-time in UTC: ISO form (wall-clock fields taken as UTC
// unless an offset is written) or "MMM dd yyyy HH:mm:ss zzz" (the zone name
// not read, the fields UTC); none for anything else.
std::optional<QDateTime> utcDateTime(const QJsonValue &value);
// Seconds since the epoch, whole or with a fraction, number or text.
std::optional<QDateTime> epochSeconds(const QJsonValue &value);

// The maps of a list, each read by `read` (a map to an optional value), in
// order; elements that are no map, or that `read` gives none for, are skipped.
template<typename Read>
auto mapsOf(const QJsonValue &list, Read read)
    -> QList<typename std::invoke_result_t<Read, const QJsonObject &>::value_type>
{
    QList<typename std::invoke_result_t<Read, const QJsonObject &>::value_type> values;
    for (const QJsonValue &entry : list.toArray()) {
        if (!entry.isObject())
            continue;
        if (auto value = read(entry.toObject()))
            values.append(std::move(*value));
    }
    return values;
}

} // namespace JsonFields
