#pragma once
// Request payloads of the platform API: ordered maps of values that become
// multipart form fields or query parameters in exactly the caller's order.
// QVariantMap and QJsonObject sort their keys, so they are not used here.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <concepts>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class ApiMap;
class ApiValue;
using ApiList = QList<ApiValue>;

// A file sent as one part of a multipart form: streamed from a local file or
// taken from memory.
struct ApiFilePart {
    QString filePath;     // streamed from disk when set
    QByteArray data;      // used when filePath is empty
    QString fileName;     // the part's filename parameter
    QString contentType;  // the part's content type

    // fileName defaults to the file's own name, contentType to the MIME type of its extension.
    static ApiFilePart fromPath(const QString &path, const QString &fileName = {},
                                const QString &contentType = {});
    static ApiFilePart fromBytes(const QByteArray &bytes, const QString &fileName,
                                 const QString &contentType = {});
};

// One value of a payload. Absent, booleans, whole numbers, reals, text, ordered
// maps, lists and file parts stay distinct so each travels the way it should.
class ApiValue {
public:
    enum class Type { Absent, Bool, Integer, Real, Text, Map, List, File };

    ApiValue() = default;
    ApiValue(std::nullptr_t) {}
    ApiValue(std::nullopt_t) {}
    ApiValue(bool b) : m_type(Type::Bool), m_int(b ? 1 : 0) {}
    template<std::integral I>
        requires(!std::same_as<I, bool>)
    ApiValue(I i) : m_type(Type::Integer), m_int(qint64(i)) {}
    ApiValue(double d) : m_type(Type::Real), m_real(d) {}
    ApiValue(float f) : m_type(Type::Real), m_real(double(f)) {}
    ApiValue(const QString &s) : m_type(Type::Text), m_text(s) {}
    ApiValue(const char *s) : m_type(Type::Text), m_text(QString::fromUtf8(s)) {}
    template<typename T>
    ApiValue(T *) = delete; // no pointer may silently become a bool
    ApiValue(QLatin1String s) : m_type(Type::Text), m_text(s) {}
    ApiValue(const QStringList &list);
    ApiValue(const ApiMap &map);
    ApiValue(const ApiList &list);
    ApiValue(const ApiFilePart &file);
    // JSON values keep their kind: null/undefined are absent, an integer stays whole.
    ApiValue(const QJsonValue &json);
    ApiValue(const QJsonObject &json);
    ApiValue(const QJsonArray &json);
    template<typename T>
    ApiValue(const std::optional<T> &v)
    {
        if (v)
            *this = ApiValue(*v);
    }

    Type type() const { return m_type; }
    bool isAbsent() const { return m_type == Type::Absent; }
    bool isMap() const { return m_type == Type::Map; }
    bool isList() const { return m_type == Type::List; }
    bool isFile() const { return m_type == Type::File; }

    bool toBool() const { return m_int != 0; }
    qint64 toInteger() const { return m_int; }
    double toReal() const { return m_real; }
    const QString &toText() const { return m_text; }
    const ApiMap &toMap() const;
    const ApiList &toList() const;
    const ApiFilePart &toFile() const;

    // The text a scalar travels as: "true"/"false", decimal numbers (a whole
    // real keeps ".0"), text unchanged, "" for absent; maps and lists as compact JSON.
    QString toWireText() const;
    // Compact JSON in insertion order.
    QString toJsonText() const;
    void appendJson(QString &out) const;

    bool operator==(const ApiValue &other) const;

private:
    Type m_type = Type::Absent;
    qint64 m_int = 0;
    double m_real = 0.0;
    QString m_text;
    std::shared_ptr<const void> m_composite; // ApiMap, ApiList or ApiFilePart
};

// An ordered map of payload values. `set` replaces a key in place or appends it.
class ApiMap {
public:
    using Entry = std::pair<QString, ApiValue>;

    ApiMap() = default;
    ApiMap(std::initializer_list<Entry> entries);

    void set(const QString &key, const ApiValue &value);
    bool remove(const QString &key);
    bool contains(const QString &key) const { return indexOf(key) >= 0; }
    ApiValue value(const QString &key) const;
    int indexOf(const QString &key) const;
    // Replaces the value of the entry at `index`, keeping its place.
    void setValueAt(qsizetype index, const ApiValue &value) { m_entries[index].second = value; }

    const QList<Entry> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }

    QString toJsonText() const;
    void appendJson(QString &out) const;
    static ApiMap fromJsonObject(const QJsonObject &object);

    bool operator==(const ApiMap &other) const { return m_entries == other.m_entries; }

private:
    QList<Entry> m_entries;
};

// One part of a multipart form: a text field or a file.
struct ApiFormField {
    QString name;
    QString text;
    std::optional<ApiFilePart> file;
};

namespace ApiEncoding {
// Shortest round-trip text of a real: "2.0", "0.1", "1e+21", "1.5e-7", "NaN".
QString realText(double value);
// Compact JSON string literal.
void appendJsonString(QString &out, const QString &text);

// The form fields of a payload, in order: lists become one field per item
// (plain items under the list's name, lists under name[i], maps as
// name[i][key]), an empty list gives no field, an absent value an empty field.
QList<ApiFormField> formFields(const ApiMap &payload);
// name=value pairs joined by "&" in order; names and values as query
// components (space as "+"); an absent value as the bare name; lists repeat the name.
QByteArray queryString(const ApiMap &params);
// `query` appended to `url`'s own query, if any.
QByteArray appendQuery(const QByteArray &encodedUrl, const QByteArray &query);
} // namespace ApiEncoding

Q_DECLARE_METATYPE(ApiValue)
Q_DECLARE_METATYPE(ApiMap)
