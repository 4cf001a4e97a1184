/*
 * Collects a record's indexed values from the reader and hands them out with their kinds checked.
 * read() fills the map; the getters for single fields then go through required() or optional(),
 * while the list getters take a compact list as it is and send other values through generalList().
 * A failed check ends in throwMismatch(), which names the record and the field index.
 */
#include "common/services/object_db/record_fields.h"

#include "common/services/object_db/binary_reader.h"
#include "common/services/object_db/errors.h"

namespace objectdb {

RecordFields RecordFields::read(BinaryReader &reader, const QString &recordName)
{
    RecordFields fields;
    fields.m_recordName = recordName;
    const int count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        // The index needs a statement of its own: as two arguments of insert(), the two reads
        // could run in either order.
        const int index = reader.readByte();
        fields.m_values.insert(index, reader.read());
    }
    return fields;
}

void RecordFields::throwMismatch(int index, const QString &found) const
{
    throw Error::type(
        QStringLiteral("%1 field %2 holds %3").arg(m_recordName).arg(index).arg(found));
}

void RecordFields::throwMismatch(int index, Value::Kind expected) const
{
    // A missing index also yields null here, so contains() decides between "nothing" and a stored
    // null.
    const Value v = value(index);
    throw Error::type(QStringLiteral("%1 field %2: expected %3, found %4")
                          .arg(m_recordName)
                          .arg(index)
                          .arg(Value::kindName(expected),
                               contains(index) ? v.describe() : QStringLiteral("nothing")));
}

// The pointer refers into m_values and holds only while the map is unchanged; the getters copy the
// value out at once.
const Value *RecordFields::required(int index, Value::Kind kind) const
{
    auto it = m_values.constFind(index);
    if (it == m_values.constEnd() || it->kind() != kind)
        throwMismatch(index, kind);
    return &*it;
}

const Value *RecordFields::optional(int index, Value::Kind kind) const
{
    // An absent field and a stored null both give nullptr, but a value of another kind still
    // throws instead of passing as missing.
    auto it = m_values.constFind(index);
    if (it == m_values.constEnd() || it->isNull())
        return nullptr;
    if (it->kind() != kind)
        throwMismatch(index, kind);
    return &*it;
}

QString RecordFields::text(int index) const
{
    return required(index, Value::Kind::Text)->toText();
}

std::optional<QString> RecordFields::optionalText(int index) const
{
    if (const Value *v = optional(index, Value::Kind::Text))
        return v->toText();
    return std::nullopt;
}

bool RecordFields::boolean(int index) const
{
    return required(index, Value::Kind::Bool)->toBool();
}

qint64 RecordFields::integer(int index) const
{
    return required(index, Value::Kind::Integer)->toInteger();
}

std::optional<qint64> RecordFields::optionalInteger(int index) const
{
    if (const Value *v = optional(index, Value::Kind::Integer))
        return v->toInteger();
    return std::nullopt;
}

double RecordFields::number(int index) const
{
    return required(index, Value::Kind::Double)->toDouble();
}

std::optional<double> RecordFields::optionalNumber(int index) const
{
    if (const Value *v = optional(index, Value::Kind::Double))
        return v->toDouble();
    return std::nullopt;
}

ObjectPtr RecordFields::recordAt(int index, bool isOptional) const
{
    const Value *v = isOptional ? optional(index, Value::Kind::Record)
                                : required(index, Value::Kind::Record);
    return v ? v->toRecord() : nullptr;
}

// Widens the compact lists to one Value per element, so callers can check elements in one way; a
// null or missing field throws.
ValueList RecordFields::generalList(int index) const
{
    const Value v = value(index);
    switch (v.kind()) {
    case Value::Kind::List: return v.toList();
    case Value::Kind::IntegerList: {
        ValueList out;
        for (qint64 i : v.toIntegerList())
            out.append(Value(i));
        return out;
    }
    case Value::Kind::TextList: {
        ValueList out;
        for (const QString &s : v.toTextList())
            out.append(Value(s));
        return out;
    }
    default: throwMismatch(index, Value::Kind::List);
    }
}

QList<qint64> RecordFields::integerList(int index) const
{
    const Value v = value(index);
    if (v.kind() == Value::Kind::IntegerList)
        return v.toIntegerList();
    QList<qint64> out;
    // A general list [1,2] gives 1 and 2, [1,"a"] throws at the text, and an empty list of texts
    // gives an empty result.
    for (const Value &element : generalList(index)) {
        if (element.kind() != Value::Kind::Integer)
            throwMismatch(index, QStringLiteral("a list holding ") + element.describe());
        out.append(element.toInteger());
    }
    return out;
}

QStringList RecordFields::textList(int index) const
{
    const Value v = value(index);
    if (v.kind() == Value::Kind::TextList)
        return v.toTextList();
    QStringList out;
    // A list of integers gets here too and throws at its first element.
    for (const Value &element : generalList(index)) {
        if (element.kind() != Value::Kind::Text)
            throwMismatch(index, QStringLiteral("a list holding ") + element.describe());
        out.append(element.toText());
    }
    return out;
}

} // namespace objectdb
