/*
 * Implements checked access, printing and comparison of stored values, and the printed form, order
 * and hash of keys. The typed getters compare kind() first and throw a type error on a mismatch,
 * so nothing is converted, not even an integer to a double. describe() gives the readable form
 * used in error messages and calls itself for the elements of a general list.
 */
#include "common/services/object_db/value.h"

#include "common/services/object_db/errors.h"
#include "common/services/object_db/stored_object.h"

#include <typeinfo>

namespace objectdb {

// Widens the elements to qint64, so the value is the same kind of list as one made from qint64
// numbers.
Value::Value(const QList<int> &v)
{
    QList<qint64> wide;
    wide.reserve(v.size());
    for (int i : v)
        wide.append(i);
    m_data = std::move(wide);
}

Value::Value(ObjectPtr record)
{
    // A null pointer leaves the value null instead of making a record value with nothing behind
    // it, which describe() would dereference.
    if (record)
        m_data = std::move(record);
}

void Value::throwKindMismatch(Kind expected) const
{
    throw Error::type(QStringLiteral("Expected a value of kind %1, found %2")
                          .arg(kindName(expected), kindName(kind())));
}

void Value::throwRecordTypeMismatch() const
{
    throw Error::type(QStringLiteral("The record %1 is not of the expected type").arg(describe()));
}

qint64 Value::toInteger() const
{
    // Checked before std::get, which would throw std::bad_variant_access instead of the database's
    // own error.
    if (kind() != Kind::Integer)
        throwKindMismatch(Kind::Integer);
    return std::get<qint64>(m_data);
}

double Value::toDouble() const
{
    if (kind() != Kind::Double)
        throwKindMismatch(Kind::Double);
    return std::get<double>(m_data);
}

bool Value::toBool() const
{
    if (kind() != Kind::Bool)
        throwKindMismatch(Kind::Bool);
    return std::get<bool>(m_data);
}

QString Value::toText() const
{
    if (kind() != Kind::Text)
        throwKindMismatch(Kind::Text);
    return std::get<QString>(m_data);
}

QList<qint64> Value::toIntegerList() const
{
    if (kind() != Kind::IntegerList)
        throwKindMismatch(Kind::IntegerList);
    return std::get<QList<qint64>>(m_data);
}

QStringList Value::toTextList() const
{
    if (kind() != Kind::TextList)
        throwKindMismatch(Kind::TextList);
    return std::get<QStringList>(m_data);
}

ValueList Value::toList() const
{
    if (kind() != Kind::List)
        throwKindMismatch(Kind::List);
    return std::get<ValueList>(m_data);
}

ObjectPtr Value::toRecord() const
{
    if (kind() != Kind::Record)
        throwKindMismatch(Kind::Record);
    return std::get<ObjectPtr>(m_data);
}

QString Value::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Integer: return QStringLiteral("integer");
    case Kind::Double: return QStringLiteral("double");
    case Kind::Bool: return QStringLiteral("bool");
    case Kind::Text: return QStringLiteral("text");
    case Kind::IntegerList: return QStringLiteral("list of integers");
    case Kind::TextList: return QStringLiteral("list of texts");
    case Kind::List: return QStringLiteral("list");
    case Kind::Record: return QStringLiteral("record");
    }
    return {};
}

QString Value::describe() const
{
    switch (kind()) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Integer: return QString::number(std::get<qint64>(m_data));
    // 17 significant digits tell any two different finite doubles apart, and the suffix marks the
    // kind: 1.0 prints as 1d, the integer 1 as 1.
    case Kind::Double: return QString::number(std::get<double>(m_data), 'g', 17) + QLatin1String("d");
    case Kind::Bool: return std::get<bool>(m_data) ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Text: return QLatin1Char('"') + std::get<QString>(m_data) + QLatin1Char('"');
    case Kind::IntegerList: {
        QStringList parts;
        for (qint64 v : std::get<QList<qint64>>(m_data))
            parts.append(QString::number(v));
        // The prefix sets this apart from a general list: ints[1,2] here, [1,2] there.
        return QLatin1String("ints[") + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case Kind::TextList: {
        QStringList parts;
        for (const QString &v : std::get<QStringList>(m_data))
            parts.append(QLatin1Char('"') + v + QLatin1Char('"'));
        return QLatin1String("texts[") + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case Kind::List: {
        QStringList parts;
        // Elements describe themselves, so a nested list prints as [1,[true,null]].
        for (const Value &v : std::get<ValueList>(m_data))
            parts.append(v.describe());
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case Kind::Record: {
        // Dereferencing gives the record's run-time class, not StoredObject; the form of the name
        // depends on the compiler.
        const StoredObject *r = std::get<ObjectPtr>(m_data).get();
        return QLatin1String("record<") + QString::fromLatin1(typeid(*r).name()) + QLatin1Char('>');
    }
    }
    return {};
}

bool Value::operator==(const Value &other) const
{
    // Kinds must match too, so integer 1 and double 1.0 differ. Records compare by pointer: two
    // separate ones with the same fields are unequal.
    return m_data == other.m_data;
}

QString Key::describe() const
{
    // The quotes belong to the text branch alone, so the integer key prints as 7 and the text key
    // as "7".
    return m_isInteger ? QString::number(m_integer) : QLatin1Char('"') + m_text + QLatin1Char('"');
}

bool Key::operator<(const Key &o) const
{
    // When the kinds differ, this key is the smaller one exactly if it is the integer, so 10 sorts
    // before "2".
    if (m_isInteger != o.m_isInteger)
        return m_isInteger;
    if (m_isInteger)
        return m_integer < o.m_integer;
    // Text compares by UTF-16 code unit, not by locale or numeric value: "B" comes before "a" and
    // "10" before "9".
    return m_text < o.m_text;
}

size_t qHash(const Key &key, size_t seed) noexcept
{
    // Either branch depends on the key and the seed alone, so equal keys hash alike, as QHash
    // requires.
    return key.isInteger() ? ::qHash(key.toInteger(), seed) : ::qHash(key.toText(), seed ^ 0x9e3779b9u);
}

} // namespace objectdb
