#pragma once
// The values a box stores: the plain kinds the database encodes itself and
// records, which registered type adapters encode. A box key is a text of at
// most 255 UTF-8 bytes or an unsigned 32-bit integer.

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace objectdb {

class StoredObject;
using ObjectPtr = std::shared_ptr<StoredObject>;

class Value;
using ValueList = QList<Value>;

class Value {
public:
    enum class Kind { Null, Integer, Double, Bool, Text, IntegerList, TextList, List, Record };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : m_data(v) {}
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    Value(T v) : m_data(qint64(v))
    {
    }
    template <std::floating_point T>
    Value(T v) : m_data(double(v))
    {
    }
    Value(const QString &v) : m_data(v) {}
    Value(const char *utf8) : m_data(QString::fromUtf8(utf8)) {}
    Value(const QList<qint64> &v) : m_data(v) {}
    Value(const QList<int> &v);
    Value(const QStringList &v) : m_data(v) {}
    Value(const ValueList &v) : m_data(v) {}
    Value(ObjectPtr record);
    template <typename T>
        requires(std::is_base_of_v<StoredObject, T> && !std::is_same_v<T, StoredObject>)
    Value(std::shared_ptr<T> record) : Value(ObjectPtr(std::move(record)))
    {
    }

    // An absent optional becomes null.
    template <typename T>
    static Value optional(const std::optional<T> &v)
    {
        return v ? Value(*v) : Value();
    }
    // A list of records (the general list kind, each element a record).
    template <typename T>
    static Value listOf(const QList<std::shared_ptr<T>> &records)
    {
        ValueList list;
        list.reserve(records.size());
        for (const auto &r : records)
            list.append(Value(r));
        return Value(list);
    }

    Kind kind() const { return Kind(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Each accessor throws a type error when the value is of another kind.
    qint64 toInteger() const;
    double toDouble() const;
    bool toBool() const;
    QString toText() const;
    QList<qint64> toIntegerList() const;
    QStringList toTextList() const;
    ValueList toList() const;
    ObjectPtr toRecord() const;
    template <typename T>
    std::shared_ptr<T> toRecordOf() const
    {
        auto typed = std::dynamic_pointer_cast<T>(toRecord());
        if (!typed)
            throwRecordTypeMismatch();
        return typed;
    }

    static QString kindName(Kind kind);
    // A short readable form, for messages and test output.
    QString describe() const;

    // Records compare by identity; everything else by value. An integer
    // never equals a double.
    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

private:
    [[noreturn]] void throwKindMismatch(Kind expected) const;
    [[noreturn]] void throwRecordTypeMismatch() const;

    // Alternatives in the order of Kind.
    std::variant<std::monostate, qint64, double, bool, QString, QList<qint64>, QStringList, ValueList,
                 ObjectPtr>
        m_data;
};

class Key {
public:
    Key(const QString &text) : m_text(text) {}
    Key(const char *utf8) : m_text(QString::fromUtf8(utf8)) {}
    static Key integer(quint32 value)
    {
        Key k;
        k.m_isInteger = true;
        k.m_integer = value;
        return k;
    }

    bool isInteger() const { return m_isInteger; }
    quint32 toInteger() const { return m_integer; }
    QString toText() const { return m_text; }
    QString describe() const;

    bool operator==(const Key &o) const
    {
        return m_isInteger == o.m_isInteger && m_integer == o.m_integer && m_text == o.m_text;
    }
    bool operator!=(const Key &o) const { return !(*this == o); }
    // Integer keys first, in ascending order, then texts.
    bool operator<(const Key &o) const;

private:
    Key() = default;
    bool m_isInteger = false;
    quint32 m_integer = 0;
    QString m_text;
};

size_t qHash(const Key &key, size_t seed = 0) noexcept;

} // namespace objectdb
