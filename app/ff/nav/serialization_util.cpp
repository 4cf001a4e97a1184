#include "ff/nav/serialization_util.h"

#include "common/utils/value_text.h"

#include "ff/lat_lng.h"
#include "ff/place.h"
#include "ff/uploaded_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMetaEnum>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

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
    default:
        return v;
    }
}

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

std::optional<qint64> integerOf(const QVariant &v)
{
    const int id = v.metaType().id();
    if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (isIntegerType(id))
        return v.toLongLong();
    if (isRealType(id)) {
        const double d = v.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18)
            return qint64(d);
    }
    return std::nullopt;
}

// Any plain value a JSON text can hold, recursively; nothing for the rest.
std::optional<QJsonValue> toJson(const QVariant &v, int depth = 0)
{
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
            if (!j)
                return std::nullopt;
            a.append(*j);
        }
        return QJsonValue(a);
    }
    case QMetaType::QVariantMap: {
        QJsonObject o;
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it) {
            auto j = toJson(it.value(), depth + 1);
            if (!j)
                return std::nullopt;
            o.insert(it.key(), *j);
        }
        return QJsonValue(o);
    }
    case QMetaType::QVariantHash: {
        QJsonObject o;
        const QVariantHash m = v.toHash();
        for (auto it = m.begin(); it != m.end(); ++it) {
            auto j = toJson(it.value(), depth + 1);
            if (!j)
                return std::nullopt;
            o.insert(it.key(), *j);
        }
        return QJsonValue(o);
    }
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
        if (!std::isfinite(d))
            return std::nullopt;
        return QJsonValue(d);
    }
    return std::nullopt;
}

QString typeName(const QVariant &v)
{
    return QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "unknown");
}

QString latLngText(const LatLng &p) { return realText(p.latitude()) + QLatin1Char(',') + realText(p.longitude()); }

QString placeText(const FFPlace &place)
{
    // Written by hand: the members keep their order.
    auto member = [](const char *key, const QString &value) {
        return jsonText(QJsonValue(QLatin1String(key))) + QLatin1Char(':') + jsonText(QJsonValue(value));
    };
    return QLatin1Char('{') + member("latLng", latLngText(place.latLng)) + QLatin1Char(',')
        + member("name", place.name) + QLatin1Char(',') + member("address", place.address) + QLatin1Char(',')
        + member("city", place.city) + QLatin1Char(',') + member("state", place.state) + QLatin1Char(',')
        + member("country", place.country) + QLatin1Char(',') + member("zipCode", place.zipCode)
        + QLatin1Char('}');
}

std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// A number as the platform's number reader takes it: an optional sign,
// digits with an optional fraction and exponent, or NaN / Infinity.
std::optional<double> parseReal(const QString &input)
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
    if (*begin == '+')
        ++begin;
    if (begin == end)
        return std::nullopt;
    const char first = *begin == '-' && begin + 1 < end ? begin[1] : *begin;
    if (!(first >= '0' && first <= '9') && first != '.')
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range && result.ptr == end) {
        // Beyond the range a number rounds to infinity, below it to zero.
        const bool negative = *begin == '-';
        const int e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
        const bool tiny = e >= 0 && e + 1 < text.size() && text.at(e + 1) == QLatin1Char('-');
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

std::optional<QDateTime> instantOf(qint64 ms, QString *error)
{
    if (ms > kMaxEpochMilliseconds || ms < -kMaxEpochMilliseconds) {
        *error = QStringLiteral("time value out of range");
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

std::optional<LatLng> parseLatLng(const QString &text, bool *wrongShape, QString *error)
{
    const QStringList pieces = text.split(QLatin1Char(','));
    if (pieces.size() != 2) {
        *wrongShape = true;
        return std::nullopt;
    }
    const auto lat = parseReal(pieces[0].trimmed());
    const auto lng = parseReal(pieces[1].trimmed());
    if (!lat || !lng) {
        *error = QStringLiteral("invalid coordinate");
        return std::nullopt;
    }
    return LatLng(*lat, *lng);
}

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
    if (parseError.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

// ---- CSS colours ----

const QSet<QString> &colorKeywords()
{
    static const QSet<QString> keywords = [] {
        QSet<QString> set;
        for (const QString &name : QColor::colorNames())
            set.insert(name.toLower());
        set.insert(QStringLiteral("rebeccapurple"));
        return set;
    }();
    return keywords;
}

std::optional<QColor> colorFromKeyword(const QString &name)
{
    if (name == QLatin1String("transparent"))
        return QColor(0, 0, 0, 0);
    if (!colorKeywords().contains(name))
        return std::nullopt;
    if (name == QLatin1String("rebeccapurple"))
        return QColor(0x66, 0x33, 0x99);
    const QColor c = QColor::fromString(name);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QColor> colorFromHex(const QString &digits)
{
    for (QChar c : digits) {
        if (c.unicode() > 0x7f || !std::isxdigit(static_cast<unsigned char>(c.toLatin1())))
            return std::nullopt;
    }
    auto hex = [&](int from, int len) { return digits.mid(from, len).toInt(nullptr, 16); };
    auto doubled = [&](int at) { return hex(at, 1) * 17; };
    switch (digits.size()) {
    case 3:
        return QColor(doubled(0), doubled(1), doubled(2));
    case 4:
        return QColor(doubled(0), doubled(1), doubled(2), doubled(3));
    case 6:
        return QColor(hex(0, 2), hex(2, 2), hex(4, 2));
    case 8:
        return QColor(hex(0, 2), hex(2, 2), hex(4, 2), hex(6, 2));
    default:
        return std::nullopt;
    }
}

struct CssNumber {
    double value = 0;
    bool percent = false;
};

std::optional<CssNumber> cssNumber(QString token, bool allowAngle)
{
    CssNumber n;
    if (token.endsWith(QLatin1Char('%'))) {
        n.percent = true;
        token.chop(1);
    } else if (allowAngle && token.endsWith(QLatin1String("deg"))) {
        token.chop(3);
    }
    const auto v = parseReal(token);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    n.value = *v;
    return n;
}

// "name(a, b, c[, d])" or "name(a b c[ / d])": the three or four arguments.
std::optional<QStringList> functionArguments(const QString &text, int nameLength)
{
    QString rest = text.mid(nameLength).trimmed();
    if (!rest.startsWith(QLatin1Char('(')) || !rest.endsWith(QLatin1Char(')')))
        return std::nullopt;
    rest = rest.mid(1, rest.size() - 2).trimmed();
    QStringList args;
    if (rest.contains(QLatin1Char(','))) {
        for (const QString &a : rest.split(QLatin1Char(',')))
            args.append(a.trimmed());
    } else {
        QString main = rest;
        QString alpha;
        const int slash = rest.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            main = rest.left(slash);
            alpha = rest.mid(slash + 1).trimmed();
            if (alpha.isEmpty())
                return std::nullopt;
        }
        args = main.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!alpha.isEmpty())
            args.append(alpha);
    }
    if (args.size() != 3 && args.size() != 4)
        return std::nullopt;
    for (const QString &a : args) {
        if (a.isEmpty())
            return std::nullopt;
    }
    return args;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

std::optional<double> alphaOf(const QStringList &args)
{
    if (args.size() < 4)
        return 1.0;
    const auto a = cssNumber(args[3], false);
    if (!a)
        return std::nullopt;
    return clamp01(a->percent ? a->value / 100.0 : a->value);
}

std::optional<QColor> colorFromRgb(const QString &text, int nameLength)
{
    const auto args = functionArguments(text, nameLength);
    if (!args)
        return std::nullopt;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const auto n = cssNumber((*args)[i], false);
        if (!n)
            return std::nullopt;
        const double v = n->percent ? n->value * 255.0 / 100.0 : n->value;
        channels[i] = int(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    const auto alpha = alphaOf(*args);
    if (!alpha)
        return std::nullopt;
    return QColor(channels[0], channels[1], channels[2], int(std::lround(*alpha * 255.0)));
}

std::optional<QColor> colorFromHsl(const QString &text, int nameLength)
{
    const auto args = functionArguments(text, nameLength);
    if (!args)
        return std::nullopt;
    const auto h = cssNumber((*args)[0], true);
    const auto s = cssNumber((*args)[1], false);
    const auto l = cssNumber((*args)[2], false);
    if (!h || h->percent || !s || !l)
        return std::nullopt;
    const auto alpha = alphaOf(*args);
    if (!alpha)
        return std::nullopt;
    double hue = std::fmod(h->value, 360.0);
    if (hue < 0)
        hue += 360.0;
    QColor c = QColor::fromHslF(float(hue / 360.0), float(clamp01(s->value / 100.0)),
                                float(clamp01(l->value / 100.0)), float(*alpha));
    // Whole 8-bit channels, as the hexadecimal forms give.
    return QColor(c.red(), c.green(), c.blue(), c.alpha());
}

} // namespace

QString paramTypeText(ParamType type)
{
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

QString jsonText(const QJsonValue &value)
{
    if (value.isUndefined())
        return QStringLiteral("null");
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString cssColorText(const QColor &color)
{
    const QRgb argb = color.rgba();
    const QString hex = QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
    const QString a = hex.mid(0, 2), r = hex.mid(2, 2), g = hex.mid(4, 2), b = hex.mid(6, 2);
    const bool opaque = a == QLatin1String("ff");
    auto same = [](const QString &pair) { return pair.at(0) == pair.at(1); };
    if (same(a) && same(r) && same(g) && same(b))
        return QLatin1Char('#') + r.at(0) + g.at(0) + b.at(0) + (opaque ? QString() : QString(a.at(0)));
    return QLatin1Char('#') + r + g + b + (opaque ? QString() : a);
}

std::optional<QColor> parseCssColor(const QString &input)
{
    const QString text = input.trimmed().toLower();
    if (text.startsWith(QLatin1Char('#')))
        return colorFromHex(text.mid(1));
    if (text.startsWith(QLatin1String("rgba")))
        return colorFromRgb(text, 4);
    if (text.startsWith(QLatin1String("rgb")))
        return colorFromRgb(text, 3);
    if (text.startsWith(QLatin1String("hsla")))
        return colorFromHsl(text, 4);
    if (text.startsWith(QLatin1String("hsl")))
        return colorFromHsl(text, 3);
    return colorFromKeyword(text);
}

std::optional<QString> serializeParam(const QVariant &input, ParamType type)
{
    if (isNullValue(input))
        return std::nullopt;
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
        return QString::number(param.toDateTime().toMSecsSinceEpoch());
    }
    case ParamType::DateTimeRange: {
        if (id != qMetaTypeId<DateTimeRange>())
            return wrongType();
        const auto range = param.value<DateTimeRange>();
        if (!range.start.isValid() || !range.end.isValid())
            return wrongType();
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
        if (json->isNull() || json->isUndefined())
            return std::nullopt;
        return jsonText(*json);
    }
    }
    return wrongType();
}

QVariant deserializeParam(const QString &param, ParamType type)
{
    QString error;
    switch (type) {
    case ParamType::Int: {
        const auto i = parseInteger(param);
        return i ? QVariant::fromValue(*i) : QVariant();
    }
    case ParamType::Double: {
        const auto d = parseReal(param);
        if (!d) {
            reportDeserializeError(QStringLiteral("invalid number"));
            return QVariant();
        }
        return *d;
    }
    case ParamType::String:
        return param;
    case ParamType::Bool:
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
        if (json->isNull())
            return QVariant();
        return QVariant::fromValue(*json);
    }
    }
    return QVariant();
}
