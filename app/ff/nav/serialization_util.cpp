/*
 * Turns typed route parameters into text for a location and back again. serializeParam checks the
 * value's type against the declared ParamType and writes it; deserializeParam parses the text for
 * the same ParamType and returns an invalid QVariant when it can't. The helpers come in pairs,
 * such as latLngText with parseLatLng and placeText with parsePlace, so a change to one text form
 * has to be made on both sides. A null value is left out quietly, while a value of the wrong type
 * is logged and left out too.
 */
#include "ff/nav/serialization_util.h"

#include "ff/value_text.h"

#include "ff/lat_lng.h"
#include "ff/place.h"
#include "ff/uploaded_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMetaEnum>

#include <cmath>
#include <limits>

// Both report functions log warnings under this category, so they can be filtered by its name.
Q_LOGGING_CATEGORY(lcNavParams, "ondrix.nav.params")

namespace {

// The range of instants the platform's dates can hold: ±10^8 days.
constexpr qint64 kMaxEpochMilliseconds = 8'640'000'000'000'000LL;

void reportSerializeError(const QString &text)
{
    qCWarning(lcNavParams).noquote() << QStringLiteral("Error serializing parameter: ") + text;
}

void reportDeserializeError(const QString &text)
{
    qCWarning(lcNavParams).noquote() << QStringLiteral("Error deserializing parameter: ") + text;
}

// Bool and the character types are left out on purpose of strictness: true is refused for an Int
// parameter and not written as 1.
bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isRealType(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

// A QJsonValue holding a plain value stands for that value.
QVariant unwrapJsonScalar(const QVariant &v)
{
    if (v.metaType().id() != QMetaType::QJsonValue)
        return v;
    const QJsonValue j = v.toJsonValue();
    switch (j.type()) {
    case QJsonValue::Bool:
        return j.toBool();
    case QJsonValue::String:
        return j.toString();
    case QJsonValue::Double:
        return j.toVariant();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    // Arrays and objects stay wrapped, so the type checks in serializeParam refuse them for every
    // type but JSON.
    default:
        return v;
    }
}

// Null means no value at all. An empty or null QString, zero and false are values and do get
// serialized.
bool isNullValue(const QVariant &v)
{
    if (!v.isValid() || v.metaType().id() == QMetaType::Nullptr)
        return true;
    if (v.metaType().id() == QMetaType::QJsonValue) {
        const QJsonValue j = v.toJsonValue();
        return j.isNull() || j.isUndefined();
    }
    return false;
}

// The value as a signed 64-bit integer, or nothing when it has no exact one; it never rounds or
// wraps.
std::optional<qint64> integerOf(const QVariant &v)
{
    const int id = v.metaType().id();
    if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
        const qulonglong u = v.toULongLong();
        // An unsigned value above 9223372036854775807 would turn negative in the cast.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (isIntegerType(id))
        return v.toLongLong();
    if (isRealType(id)) {
        const double d = v.toDouble();
        // Only whole numbers pass: 3.0 gives 3, 3.5 gives nothing. The limit lies just under 2^63
        // (about 9.22e18), because casting a double beyond the range of qint64 is undefined.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18)
            return qint64(d);
    }
    return std::nullopt;
}

// Any plain value a JSON text can hold, recursively; nothing for the rest.
std::optional<QJsonValue> toJson(const QVariant &v, int depth = 0);

// A QVariantMap or QVariantHash as an object, every value as toJson has it.
template<typename Map>
std::optional<QJsonValue> objectToJson(const Map &m, int depth)
{
    QJsonObject o;
    // Works for both containers since their iterators offer key() and value(). QJsonObject sorts
    // its keys, so the unordered hash gives a stable text as well.
    for (auto it = m.begin(); it != m.end(); ++it) {
        auto j = toJson(it.value(), depth + 1);
        // One value that JSON can't hold fails the whole object, so no key goes missing unnoticed.
        if (!j)
            return std::nullopt;
        o.insert(it.key(), *j);
    }
    return QJsonValue(o);
}

std::optional<QJsonValue> toJson(const QVariant &v, int depth)
{
    // Bounds the recursion: the outermost value has depth 0, and anything nested deeper than 512
    // levels makes the whole conversion fail instead of exhausting the stack.
    if (depth > 512)
        return std::nullopt;
    const int id = v.metaType().id();
    if (!v.isValid() || id == QMetaType::Nullptr)
        return QJsonValue(QJsonValue::Null);
    switch (id) {
    case QMetaType::QJsonValue:
        return v.toJsonValue();
    case QMetaType::QJsonObject:
        return QJsonValue(v.toJsonObject());
    case QMetaType::QJsonArray:
        return QJsonValue(v.toJsonArray());
    case QMetaType::QJsonDocument: {
        const QJsonDocument doc = v.toJsonDocument();
        if (doc.isObject())
            return QJsonValue(doc.object());
        if (doc.isArray())
            return QJsonValue(doc.array());
        // A document with neither an object nor an array counts as null, which serializeParam then
        // leaves out.
        return QJsonValue(QJsonValue::Null);
    }
    case QMetaType::Bool:
        return QJsonValue(v.toBool());
    case QMetaType::QString:
        return QJsonValue(v.toString());
    case QMetaType::QStringList: {
        QJsonArray a;
        for (const QString &s : v.toStringList())
            a.append(s);
        return QJsonValue(a);
    }
    case QMetaType::QVariantList: {
        QJsonArray a;
        for (const QVariant &item : v.toList()) {
            auto j = toJson(item, depth + 1);
            // As with objects, one bad item fails the list; skipping it would shift the positions
            // of the items after it.
            if (!j)
                return std::nullopt;
            a.append(*j);
        }
        return QJsonValue(a);
    }
    case QMetaType::QVariantMap:
        return objectToJson(v.toMap(), depth);
    case QMetaType::QVariantHash:
        return objectToJson(v.toHash(), depth);
    default:
        break;
    }
    if (isIntegerType(id)) {
        if (auto i = integerOf(v))
            return QJsonValue(*i);
        return std::nullopt;
    }
    if (isRealType(id)) {
        const double d = v.toDouble();
        // JSON has no text for NaN or infinity.
        if (!std::isfinite(d))
            return std::nullopt;
        return QJsonValue(d);
    }
    return std::nullopt;
}

// Used in log messages, which name the type of a refused value and not the value itself.
QString typeName(const QVariant &v)
{
    return QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "unknown");
}

// Latitude first, then longitude, with a bare comma between. parseLatLng splits at the comma, so
// realText must never write one inside a number.
QString latLngText(const LatLng &p) { return realText(p.latitude()) + QLatin1Char(',') + realText(p.longitude()); }

QString placeText(const FFPlace &place)
{
    // Written by hand: the members keep their order.
    auto member = [](const char *key, const QString &value) {
        // Key and value both pass through jsonText, which adds the quotes and escapes, so a quote
        // or a line break in a name can't break the object. Building a QJsonObject instead would
        // sort the keys, with address first.
        return jsonText(QJsonValue(QLatin1String(key))) + QLatin1Char(':') + jsonText(QJsonValue(value));
    };
    return QLatin1Char('{') + member("latLng", latLngText(place.latLng)) + QLatin1Char(',')
        + member("name", place.name) + QLatin1Char(',') + member("address", place.address) + QLatin1Char(',')
        + member("city", place.city) + QLatin1Char(',') + member("state", place.state) + QLatin1Char(',')
        + member("country", place.country) + QLatin1Char(',') + member("zipCode", place.zipCode)
        + QLatin1Char('}');
}

// Decimal only, and the whole text must be a number that fits 64 bits: "12.5", "0x10", the empty
// text and "9223372036854775808" give nothing.
std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QDateTime> instantOf(qint64 ms, QString *error)
{
    // Both limits are themselves allowed. 10^8 days of 86,400,000 ms make 8.64e15. `error` is
    // written only on refusal.
    if (ms > kMaxEpochMilliseconds || ms < -kMaxEpochMilliseconds) {
        *error = QStringLiteral("time value out of range");
        return std::nullopt;
    }
    // Local time affects just how the instant is shown; its milliseconds, and so the text written
    // for it, stay the same in any zone.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

// Tells two failures apart: `wrongShape` when there aren't exactly two pieces, `error` when a
// piece is no number. wrongShape is only ever set to true, so the caller has to start it as false.
std::optional<LatLng> parseLatLng(const QString &text, bool *wrongShape, QString *error)
{
    const QStringList pieces = text.split(QLatin1Char(','));
    // Empty pieces count: the empty text is one piece, "1,2,3" is three, and both have the wrong
    // shape. "1," has two and fails below as a number.
    if (pieces.size() != 2) {
        *wrongShape = true;
        return std::nullopt;
    }
    // Trimmed, so a space after the comma is accepted on reading though latLngText writes none.
    const auto lat = ValueText::toReal(pieces[0].trimmed());
    const auto lng = ValueText::toReal(pieces[1].trimmed());
    if (!lat || !lng) {
        *error = QStringLiteral("invalid coordinate");
        return std::nullopt;
    }
    return LatLng(*lat, *lng);
}

// Lenient about what is absent, strict about what is there: a missing or null member keeps the
// default of FFPlace, a member of another type fails the whole place. Unknown members are ignored.
std::optional<FFPlace> parsePlace(const QString &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    FFPlace place;
    const QJsonValue latLng = o.value(QStringLiteral("latLng"));
    if (latLng.isString()) {
        bool wrongShape = false;
        const auto p = parseLatLng(latLng.toString(), &wrongShape, error);
        if (!p) {
            // parseLatLng leaves `error` untouched for a wrong shape, so the reason is supplied
            // here.
            if (wrongShape)
                *error = QStringLiteral("latLng is not a latitude and a longitude");
            return std::nullopt;
        }
        place.latLng = *p;
    } else if (!latLng.isUndefined() && !latLng.isNull()) {
        *error = QStringLiteral("latLng is not a text");
        return std::nullopt;
    }
    struct Member {
        const char *key;
        QString *target;
    };
    // Each key is paired with the field of `place` it fills, and the loop writes through the
    // pointer. The keys must stay the same as those in placeText.
    const Member members[] = {{"name", &place.name},       {"address", &place.address}, {"city", &place.city},
                              {"state", &place.state},     {"country", &place.country}, {"zipCode", &place.zipCode}};
    for (const Member &m : members) {
        const QJsonValue v = o.value(QLatin1String(m.key));
        if (v.isString())
            *m.target = v.toString();
        else if (!v.isUndefined() && !v.isNull()) {
            *error = QLatin1String(m.key) + QStringLiteral(" is not a text");
            return std::nullopt;
        }
    }
    return place;
}

std::optional<QJsonValue> parseJson(const QString &text)
{
    // Wrapped in a list so that plain values (true, 12, "a") read too.
    QJsonParseError parseError;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &parseError);
    // The size check catches what the brackets would let through: the empty text becomes an empty
    // list, and "1,2" becomes a list of two.
    if (parseError.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

} // namespace

QString paramTypeText(ParamType type)
{
    // Indexed by the value of ParamType, so the names must be in the order of the enum. A new type
    // needs a name here and a higher bound in the check below, where 10 is the last index.
    static const char *const names[] = {"int",    "double", "String", "bool",           "DateTime", "DateTimeRange",
                                        "LatLng", "Color",  "FFPlace", "FFUploadedFile", "JSON"};
    const int i = int(type);
    if (i < 0 || i > 10)
        return QString();
    return QStringLiteral("ParamType.") + QLatin1String(names[i]);
}

QString realText(double value)
{
    return ValueText::ofReal(value);
}

// The reverse of parseJson: the value is put in a one-element array, as a QJsonDocument holds an
// array or an object, and the outer brackets are cut off again. For true, "[true]" becomes "true".
QString jsonText(const QJsonValue &value)
{
    // Undefined has no JSON text of its own, so it is written as null.
    if (value.isUndefined())
        return QStringLiteral("null");
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Nothing in return means that the parameter is to be left out. Types are matched strictly,
// without conversion from text: the string "12" is refused for an Int.
std::optional<QString> serializeParam(const QVariant &input, ParamType type)
{
    if (isNullValue(input))
        return std::nullopt;
    // JSON parameters skip the unwrapping because toJson takes a QJsonValue as it is; for the
    // other types a JSON number or string is first reduced to the plain value.
    const QVariant param = type == ParamType::JSON ? input : unwrapJsonScalar(input);
    if (!param.isValid())
        return std::nullopt;
    const int id = param.metaType().id();
    auto wrongType = [&]() -> std::optional<QString> {
        reportSerializeError(QStringLiteral("a value of type ") + typeName(param) + QStringLiteral(" is not a ")
                             + paramTypeText(type));
        return std::nullopt;
    };

    switch (type) {
    case ParamType::Int: {
        if (!isIntegerType(id) && !isRealType(id))
            return wrongType();
        // A real number is accepted when it is whole, so 5.0 is written as "5" and 5.5 is refused.
        const auto i = integerOf(param);
        if (!i)
            return wrongType();
        return QString::number(*i);
    }
    case ParamType::Double:
        if (isRealType(id))
            return realText(param.toDouble());
        if (isIntegerType(id)) {
            const auto i = integerOf(param);
            if (!i)
                return wrongType();
            // Integers beyond 2^53 may be rounded here, as a double can't hold each of them.
            return realText(double(*i));
        }
        return wrongType();
    case ParamType::String:
        if (id != QMetaType::QString)
            return wrongType();
        return param.toString();
    case ParamType::Bool:
        if (id != QMetaType::Bool)
            return wrongType();
        return param.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ParamType::DateTime: {
        if (id != QMetaType::QDateTime || !param.toDateTime().isValid())
            return wrongType();
        // Only the instant is kept, in milliseconds since 1970 UTC; the value's time zone is lost.
        return QString::number(param.toDateTime().toMSecsSinceEpoch());
    }
    case ParamType::DateTimeRange: {
        if (id != qMetaTypeId<DateTimeRange>())
            return wrongType();
        const auto range = param.value<DateTimeRange>();
        if (!range.start.isValid() || !range.end.isValid())
            return wrongType();
        // Start and end in milliseconds with a bar between, such as "1000|2000". The order of the
        // two is not checked.
        return QString::number(range.start.toMSecsSinceEpoch()) + QLatin1Char('|')
            + QString::number(range.end.toMSecsSinceEpoch());
    }
    case ParamType::LatLng:
        if (id != qMetaTypeId<LatLng>())
            return wrongType();
        return latLngText(param.value<LatLng>());
    case ParamType::Color: {
        if (id != QMetaType::QColor || !param.value<QColor>().isValid())
            return wrongType();
        return cssColorText(param.value<QColor>());
    }
    case ParamType::FFPlace:
        if (id != qMetaTypeId<FFPlace>())
            return wrongType();
        return placeText(param.value<FFPlace>());
    case ParamType::FFUploadedFile:
        if (id != qMetaTypeId<FFUploadedFile>())
            return wrongType();
        return param.value<FFUploadedFile>().serialize();
    case ParamType::JSON: {
        const auto json = toJson(param);
        if (!json)
            return wrongType();
        // A null that shows up only after conversion, as from an empty QJsonDocument, is left out
        // without a warning, like any other null.
        if (json->isNull() || json->isUndefined())
            return std::nullopt;
        return jsonText(*json);
    }
    }
    // Each case above returns, so only a ParamType outside the enum's listed values gets here.
    return wrongType();
}

// An invalid QVariant stands for unreadable text. Some failures are silent, namely a bad Int or
// DateTime and the wrong number of pieces in a range or a coordinate pair; the others are logged
// with a reason.
QVariant deserializeParam(const QString &param, ParamType type)
{
    QString error;
    switch (type) {
    case ParamType::Int: {
        const auto i = parseInteger(param);
        // Holds a qint64, not an int, so a reader testing the metatype has to expect LongLong.
        return i ? QVariant::fromValue(*i) : QVariant();
    }
    case ParamType::Double: {
        const auto d = ValueText::toReal(param);
        if (!d) {
            reportDeserializeError(QStringLiteral("invalid number"));
            return QVariant();
        }
        return *d;
    }
    case ParamType::String:
        return param;
    case ParamType::Bool:
        // Anything but the exact text "true" is false, so "True", "1" and the empty text give a
        // valid false, not an invalid variant.
        return param == QLatin1String("true");
    case ParamType::DateTime: {
        const auto ms = parseInteger(param);
        if (!ms)
            return QVariant();
        const auto at = instantOf(*ms, &error);
        if (!at) {
            reportDeserializeError(error);
            return QVariant();
        }
        return *at;
    }
    case ParamType::DateTimeRange: {
        const QStringList pieces = param.split(QLatin1Char('|'));
        if (pieces.size() != 2)
            return QVariant();
        const auto startMs = parseInteger(pieces[0]);
        const auto endMs = parseInteger(pieces[1]);
        if (!startMs || !endMs) {
            reportDeserializeError(QStringLiteral("invalid time value"));
            return QVariant();
        }
        const auto start = instantOf(*startMs, &error);
        // The end is converted only when the start succeeded, so `error` holds the reason of the
        // first failure.
        const auto end = start ? instantOf(*endMs, &error) : std::nullopt;
        if (!start || !end) {
            reportDeserializeError(error);
            return QVariant();
        }
        return QVariant::fromValue(DateTimeRange{*start, *end});
    }
    case ParamType::LatLng: {
        bool wrongShape = false;
        const auto p = parseLatLng(param, &wrongShape, &error);
        if (!p) {
            if (!wrongShape)
                reportDeserializeError(error);
            return QVariant();
        }
        return QVariant::fromValue(*p);
    }
    case ParamType::Color: {
        const auto c = parseCssColor(param);
        if (!c) {
            reportDeserializeError(QStringLiteral("invalid colour"));
            return QVariant();
        }
        return *c;
    }
    case ParamType::FFPlace: {
        const auto place = parsePlace(param, &error);
        if (!place) {
            reportDeserializeError(error);
            return QVariant();
        }
        return QVariant::fromValue(*place);
    }
    case ParamType::FFUploadedFile: {
        const auto file = FFUploadedFile::deserialize(param, &error);
        if (!file) {
            reportDeserializeError(error);
            return QVariant();
        }
        return QVariant::fromValue(*file);
    }
    case ParamType::JSON: {
        const auto json = parseJson(param);
        if (!json) {
            reportDeserializeError(QStringLiteral("invalid JSON text"));
            return QVariant();
        }
        // The text "null" is valid JSON but means no value, so it gives the same result as a
        // failure, without the warning.
        if (json->isNull())
            return QVariant();
        // Stays a QJsonValue, plain values included. serializeParam accepts that form again, for
        // JSON directly and for other types through unwrapJsonScalar.
        return QVariant::fromValue(*json);
    }
    }
    return QVariant();
}
