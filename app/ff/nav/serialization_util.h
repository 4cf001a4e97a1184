#pragma once
// Route parameters travel as text: a caller turns each value into a string
// with serializeParam and the kind the target route reads; the route's page
// reads it back with deserializeParam and the same kind.

#include "ff/css_color.h" // colours travel in their CSS text form

#include <QColor>
#include <QDateTime>
#include <QLoggingCategory>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJsonValue;

Q_DECLARE_LOGGING_CATEGORY(lcNavParams)

namespace ParamTypeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ParamType)

// In declaration order; the index is the value's position.
enum class ParamType {
    Int = 0,
    Double = 1,
    String = 2,
    Bool = 3,
    DateTime = 4,
    DateTimeRange = 5,
    LatLng = 6,
    Color = 7,
    FFPlace = 8,
    FFUploadedFile = 9,
    JSON = 10,
};
Q_ENUM_NS(ParamType)
} // namespace ParamTypeNs

using ParamType = ParamTypeNs::ParamType;

// "ParamType.int", "ParamType.JSON", ...
QString paramTypeText(ParamType type);

// A start and an end point in time.
struct DateTimeRange {
    QDateTime start;
    QDateTime end;
    friend bool operator==(const DateTimeRange &a, const DateTimeRange &b)
    {
        return a.start == b.start && a.end == b.end;
    }
    friend bool operator!=(const DateTimeRange &a, const DateTimeRange &b) { return !(a == b); }
};
Q_DECLARE_METATYPE(DateTimeRange)

// The string form of `param` for `type`, or nothing. A null value gives
// nothing; a value of the wrong type gives nothing and one console line
// "Error serializing parameter: ...".
//
// Value types per kind: Int any integer (or a whole real), Double any number,
// String QString, Bool bool, DateTime QDateTime, DateTimeRange DateTimeRange,
// LatLng LatLng, Color QColor, FFPlace FFPlace, FFUploadedFile FFUploadedFile,
// JSON QJsonValue/QJsonObject/QJsonArray or plain maps, lists, texts, numbers
// and booleans. A QJsonValue holding a text, number or boolean is taken as
// that plain value for the plain kinds.
std::optional<QString> serializeParam(const QVariant &param, ParamType type);

// The value of `type` that `param` stands for, or an invalid QVariant.
// Int qint64, Double double, String QString, Bool bool, DateTime QDateTime
// (local time), DateTimeRange DateTimeRange, LatLng LatLng, Color QColor,
// FFPlace FFPlace, FFUploadedFile FFUploadedFile, JSON QJsonValue (JSON null
// reads as no value). Failures write "Error deserializing parameter: ..." to
// the console; an Int or a DateTime that is not an integer reads as nothing
// without a line.
QVariant deserializeParam(const QString &param, ParamType type);
inline QVariant deserializeParam(const std::optional<QString> &param, ParamType type)
{
    return param ? deserializeParam(*param, type) : QVariant();
}

// Helpers shared with the value types.

// Shortest round-trip decimal text; a whole number keeps ".0" ("3.0"), very
// large and very small ones use an exponent ("1e+21", "1.5e-7").
QString realText(double value);
// Compact JSON text of any JSON value, scalars included.
QString jsonText(const QJsonValue &value);
