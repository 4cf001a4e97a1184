/*
 * Turns ordered payload values into the text a request carries: JSON, multipart form fields or a
 * query string. An ApiValue keeps scalars in its own members and a map, list or file behind a
 * shared pointer to const, so copies share the composite. The form and query encoders walk an
 * ApiMap in insertion order and take a value's text from toWireText, which turns maps and lists
 * over to the JSON writer. That writer recurses between ApiValue and ApiMap, appending to one
 * string.
 */
#include "common/services/api_payload.h"

#include "ff/value_text.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <cmath>

namespace {
QString mimeTypeOfName(const QString &name)
{
    static const QMimeDatabase db;
    // MatchExtension goes by the name and leaves file contents unread, so this also serves
    // in-memory parts whose name matches no file on disk.
    const QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
}
} // namespace

ApiFilePart ApiFilePart::fromPath(const QString &path, const QString &fileName,
                                  const QString &contentType)
{
    ApiFilePart part;
    part.filePath = path;
    part.fileName = fileName.isEmpty() ? QFileInfo(path).fileName() : fileName;
    // The type follows the name settled just above, not the path, so the order matters:
    // "/tmp/x.bin" sent as "cover.png" gets the type of ".png".
    part.contentType = contentType.isEmpty() ? mimeTypeOfName(part.fileName) : contentType;
    return part;
}

ApiFilePart ApiFilePart::fromBytes(const QByteArray &bytes, const QString &fileName,
                                   const QString &contentType)
{
    ApiFilePart part;
    part.data = bytes;
    part.fileName = fileName;
    part.contentType = contentType.isEmpty() ? mimeTypeOfName(fileName) : contentType;
    return part;
}

ApiValue::ApiValue(const QStringList &list) : m_type(Type::List)
{
    ApiList items;
    items.reserve(list.size());
    for (const QString &s : list)
        items.append(ApiValue(s));
    // The list is complete before it becomes const; nothing changes it afterwards, which is what
    // lets copies of the value share it.
    m_composite = std::make_shared<const ApiList>(std::move(items));
}

ApiValue::ApiValue(const ApiMap &map)
    : m_type(Type::Map), m_composite(std::make_shared<const ApiMap>(map))
{
}

ApiValue::ApiValue(const ApiList &list)
    : m_type(Type::List), m_composite(std::make_shared<const ApiList>(list))
{
}

ApiValue::ApiValue(const ApiFilePart &file)
    : m_type(Type::File), m_composite(std::make_shared<const ApiFilePart>(file))
{
}

ApiValue::ApiValue(const QJsonValue &json)
{
    // Each case builds a value with the matching constructor and assigns it over this one; arrays
    // and objects come back here for each of their members.
    switch (json.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        // The default members already describe an absent value.
        break;
    case QJsonValue::Bool:
        *this = ApiValue(json.toBool());
        break;
    case QJsonValue::Double:
        // Qt keeps whole numbers that arrived as integers apart from reals.
        if (json.toVariant().typeId() == QMetaType::LongLong)
            *this = ApiValue(json.toInteger());
        else
            *this = ApiValue(json.toDouble());
        break;
    case QJsonValue::String:
        *this = ApiValue(json.toString());
        break;
    case QJsonValue::Array:
        *this = ApiValue(json.toArray());
        break;
    case QJsonValue::Object:
        *this = ApiValue(json.toObject());
        break;
    }
}

ApiValue::ApiValue(const QJsonObject &json) : ApiValue(ApiMap::fromJsonObject(json)) {}

ApiValue::ApiValue(const QJsonArray &json) : m_type(Type::List)
{
    ApiList items;
    items.reserve(json.size());
    for (const QJsonValue &v : json)
        items.append(ApiValue(v));
    m_composite = std::make_shared<const ApiList>(std::move(items));
}

// The type test must come before the cast, since a pointer to void does not tell what it holds.
// Any other kind reads as one static empty map, so callers may iterate without testing first. A
// reference into a composite lasts only while some ApiValue still shares it.
const ApiMap &ApiValue::toMap() const
{
    static const ApiMap empty;
    return m_type == Type::Map ? *static_cast<const ApiMap *>(m_composite.get()) : empty;
}

const ApiList &ApiValue::toList() const
{
    static const ApiList empty;
    return m_type == Type::List ? *static_cast<const ApiList *>(m_composite.get()) : empty;
}

const ApiFilePart &ApiValue::toFile() const
{
    static const ApiFilePart empty;
    return m_type == Type::File ? *static_cast<const ApiFilePart *>(m_composite.get()) : empty;
}

QString ApiValue::toWireText() const
{
    switch (m_type) {
    case Type::Absent:
        return QString();
    case Type::Bool:
        return m_int ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Integer:
        return QString::number(m_int);
    case Type::Real:
        return ApiEncoding::realText(m_real);
    case Type::Text:
        return m_text;
    case Type::Map:
    case Type::List:
        return toJsonText();
    // formFields and queryString handle files before asking for wire text, so the name stands in
    // only for direct callers.
    case Type::File:
        return toFile().fileName;
    }
    return QString();
}

QString ApiValue::toJsonText() const
{
    QString out;
    appendJson(out);
    return out;
}

void ApiValue::appendJson(QString &out) const
{
    switch (m_type) {
    case Type::Absent:
    case Type::File: // a file has no JSON form
        out += QLatin1String("null");
        break;
    case Type::Bool:
    case Type::Integer:
        // The wire text of these two is already a valid JSON literal and needs no quotes.
        out += toWireText();
        break;
    case Type::Real:
        // JSON has no NaN or infinities.
        if (std::isfinite(m_real))
            out += ApiEncoding::realText(m_real);
        else
            out += QLatin1String("null");
        break;
    case Type::Text:
        ApiEncoding::appendJsonString(out, m_text);
        break;
    case Type::Map:
        toMap().appendJson(out);
        break;
    case Type::List: {
        out += QLatin1Char('[');
        bool first = true;
        for (const ApiValue &v : toList()) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            v.appendJson(out);
        }
        out += QLatin1Char(']');
        break;
    }
    }
}

// Kinds must match before contents are compared, so the integer 1 equals neither the real 1.0 nor
// true.
bool ApiValue::operator==(const ApiValue &other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Absent:
        return true;
    case Type::Bool:
    case Type::Integer:
        return m_int == other.m_int;
    case Type::Real:
        return m_real == other.m_real;
    case Type::Text:
        return m_text == other.m_text;
    case Type::Map:
        // Entries are compared in order: the same keys and values in another order make a
        // different map.
        return toMap() == other.toMap();
    case Type::List:
        return toList() == other.toList();
    case Type::File: {
        const ApiFilePart &a = toFile(), &b = other.toFile();
        return a.filePath == b.filePath && a.data == b.data && a.fileName == b.fileName
            && a.contentType == b.contentType;
    }
    }
    return false;
}

ApiMap::ApiMap(std::initializer_list<Entry> entries)
{
    m_entries.reserve(qsizetype(entries.size()));
    // Going through set() keeps keys unique: a, b, a with values 1, 2, 3 ends as a=3, b=2, the
    // repeated key keeping its first place.
    for (const Entry &e : entries)
        set(e.first, e.second);
}

// A linear scan, because entries stay in insertion order and cannot be searched by key order. set,
// remove, value and contains all rely on it.
int ApiMap::indexOf(const QString &key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == key)
            return int(i);
    }
    return -1;
}

void ApiMap::set(const QString &key, const ApiValue &value)
{
    const int i = indexOf(key);
    if (i >= 0)
        m_entries[i].second = value;
    else
        m_entries.append(Entry(key, value));
}

bool ApiMap::remove(const QString &key)
{
    const int i = indexOf(key);
    if (i < 0)
        return false;
    // Later entries move up by one, so an index taken earlier from indexOf may no longer fit.
    m_entries.removeAt(i);
    return true;
}

// A missing key and a key that holds an absent value give the same result; contains() tells them
// apart.
ApiValue ApiMap::value(const QString &key) const
{
    const int i = indexOf(key);
    return i >= 0 ? m_entries[i].second : ApiValue();
}

QString ApiMap::toJsonText() const
{
    QString out;
    appendJson(out);
    return out;
}

void ApiMap::appendJson(QString &out) const
{
    out += QLatin1Char('{');
    bool first = true;
    for (const Entry &e : m_entries) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        ApiEncoding::appendJsonString(out, e.first);
        out += QLatin1Char(':');
        e.second.appendJson(out);
    }
    out += QLatin1Char('}');
}

ApiMap ApiMap::fromJsonObject(const QJsonObject &object)
{
    ApiMap map;
    map.m_entries.reserve(object.size());
    // Appending without a search is enough because a QJsonObject holds each key once. The entries
    // take the object's sorted key order, not the order of the JSON text it came from.
    for (auto it = object.begin(); it != object.end(); ++it)
        map.m_entries.append(Entry(it.key(), ApiValue(it.value())));
    return map;
}

namespace ApiEncoding {

QString realText(double value)
{
    return ValueText::ofReal(value);
}

void appendJsonString(QString &out, const QString &text)
{
    out += QLatin1Char('"');
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        default:
            if (u < 0x20) {
                out += QLatin1String("\\u00");
                out += QLatin1Char("0123456789abcdef"[u >> 4]);
                out += QLatin1Char("0123456789abcdef"[u & 0xf]);
            } else {
                // Non-ASCII text is copied unit by unit, so both halves of a surrogate pair stay
                // together.
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
}

namespace {
// Flattens one value by recursion, growing the bracketed name on the way down. A list t holding
// "x", a map with k=1 and a list with "y" gives t=x, t[1][k]=1 and t[2]=y. Only formFields passes
// topLevel as true, and only maps look at it.
void addFormFields(QList<ApiFormField> &out, const QString &name, const ApiValue &value,
                   bool topLevel)
{
    switch (value.type()) {
    case ApiValue::Type::File:
        out.append(ApiFormField{name, QString(), value.toFile()});
        return;
    case ApiValue::Type::List: {
        const ApiList &items = value.toList();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const ApiValue &item = items[i];
            // The index is the item's place in the whole list, plain items included, so a map
            // after one text gets [1].
            const QString indexed = name + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            if (item.isList()) {
                addFormFields(out, indexed, item, false);
            } else if (item.isMap()) {
                for (const auto &[key, v] : item.toMap())
                    addFormFields(out, indexed + QLatin1Char('[') + key + QLatin1Char(']'), v, false);
            } else {
                addFormFields(out, name, item, false);
            }
        }
        return;
    }
    case ApiValue::Type::Map:
        // An empty map thus sends "{}" at the top level but no field when nested.
        if (topLevel) {
            // Top-level maps travel as their JSON text.
            out.append(ApiFormField{name, value.toJsonText(), std::nullopt});
        } else {
            for (const auto &[key, v] : value.toMap())
                addFormFields(out, name + QLatin1Char('[') + key + QLatin1Char(']'), v, false);
        }
        return;
    default:
        out.append(ApiFormField{name, value.toWireText(), std::nullopt});
    }
}

void appendQueryComponent(QByteArray &out, const QString &text)
{
    // Unreserved characters stay, everything else is percent-encoded, a space is "+".
    const QByteArray utf8 = text.toUtf8();
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : utf8) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside the hex
        // table; unsigned, the UTF-8 bytes C3 A9 become %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
}

void appendQueryPair(QByteArray &out, const QString &name, const ApiValue &value)
{
    // Leaving before the separator is written keeps a skipped file from adding a stray "&".
    if (value.isFile())
        return; // a file has no place in a query
    if (!out.isEmpty())
        out += '&';
    appendQueryComponent(out, name);
    // Without the "=", an absent value stays distinct from an empty text, which is sent as
    // "name=".
    if (value.isAbsent())
        return;
    out += '=';
    appendQueryComponent(out, value.toWireText());
}
} // namespace

QList<ApiFormField> formFields(const ApiMap &payload)
{
    QList<ApiFormField> out;
    // Only a first guess at the size, as a list may add several fields or none.
    out.reserve(payload.size());
    for (const auto &[name, value] : payload)
        addFormFields(out, name, value, true);
    return out;
}

QByteArray queryString(const ApiMap &params)
{
    QByteArray out;
    for (const auto &[name, value] : params) {
        // One level of list is unrolled: id=[1,2] and q="a b" give id=1&id=2&q=a+b. A list or map
        // inside a list travels as its JSON text.
        if (value.isList()) {
            for (const ApiValue &item : value.toList())
                appendQueryPair(out, name, item);
        } else {
            appendQueryPair(out, name, value);
        }
    }
    return out;
}

QByteArray appendQuery(const QByteArray &encodedUrl, const QByteArray &query)
{
    if (query.isEmpty())
        return encodedUrl;
    QByteArray url = encodedUrl;
    QByteArray fragment;
    // The fragment is set aside first, so the query lands before the "#" and a "?" inside the
    // fragment is not taken for the start of a query. "/s?a=1#top" with "b=2" becomes
    // "/s?a=1&b=2#top".
    const qsizetype hash = url.indexOf('#');
    if (hash >= 0) {
        fragment = url.mid(hash);
        url.truncate(hash);
    }
    // A URL that already ends in "?" or "&" needs no further separator.
    if (!url.contains('?'))
        url += '?';
    else if (!url.endsWith('?') && !url.endsWith('&'))
        url += '&';
    return url + query + fragment;
}

} // namespace ApiEncoding
