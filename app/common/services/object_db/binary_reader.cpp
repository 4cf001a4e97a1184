/*
 * Decodes values from a byte view, front to back. Every read goes through take(), the one place
 * that checks the remaining bytes and moves m_pos, so short input throws instead of reading past
 * the end. read() takes a kind byte and hands over to the matching reader; readList() calls back
 * into read() for its elements and a record's adapter is given this same reader, with m_depth
 * bounding the recursion.
 */
#include "common/services/object_db/binary_reader.h"

#include "common/services/object_db/errors.h"
#include "common/services/object_db/kind_bytes.h"
#include "common/services/object_db/type_adapter.h"

#include <QtEndian>
#include <bit>
#include <cmath>

namespace objectdb {

namespace {

// Counts one nesting level for the life of a scope. Lists and records share the counter, so with a
// limit of 64 the 65th level throws, whatever the mix of the two.
struct DepthGuard {
    explicit DepthGuard(int &depth) : m_depth(depth)
    {
        if (++m_depth > BinaryReader::maxDepth)
            throw Error::format(QStringLiteral("Values are nested too deeply"));
    }
    ~DepthGuard() { --m_depth; }
    int &m_depth;
};

} // namespace

const char *BinaryReader::take(qsizetype size)
{
    if (size > availableBytes())
        throw Error::notEnoughBytes();
    const char *p = m_bytes.data() + m_pos;
    m_pos += size;
    return p;
}

quint8 BinaryReader::readByte()
{
    return quint8(*take(1));
}

quint32 BinaryReader::readUint32()
{
    return qFromLittleEndian<quint32>(take(4));
}

// minBytesPerElement is the smallest encoding of one element and must not be zero, as it divides.
// With 20 bytes left and 8 per element, 20 / 8 gives 2, so a count of 3 is refused.
quint32 BinaryReader::readCount(qsizetype minBytesPerElement)
{
    const quint32 count = readUint32();
    // A count that the remaining bytes cannot hold is caught before any
    // memory is set aside for it.
    if (qsizetype(count) > availableBytes() / minBytesPerElement)
        throw Error::notEnoughBytes();
    return count;
}

double BinaryReader::readDouble()
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(take(8)));
}

qint64 BinaryReader::readInteger()
{
    const double d = readDouble();
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= 9223372036854775808.0
        || d < -9223372036854775808.0)
        throw Error::format(QStringLiteral("%1 is not an integer").arg(d, 0, 'g', 17));
    return qint64(d);
}

bool BinaryReader::readBool()
{
    return readByte() != 0;
}

QString BinaryReader::readText()
{
    const quint32 size = readUint32();
    const char *p = take(qsizetype(size));
    // Malformed UTF-8 does not fail here: fromUtf8() puts replacement characters in its place.
    return QString::fromUtf8(p, qsizetype(size));
}

QList<qint64> BinaryReader::readIntegerList()
{
    const quint32 count = readCount(8);
    QList<qint64> values;
    values.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        values.append(readInteger());
    return values;
}

QStringList BinaryReader::readTextList()
{
    const quint32 count = readCount(4);
    QStringList values;
    values.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        values.append(readText());
    return values;
}

ValueList BinaryReader::readList()
{
    // A null element is its kind byte alone, so one byte is the least an element takes.
    const quint32 count = readCount(1);
    DepthGuard guard(m_depth);
    ValueList values;
    values.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        values.append(read());
    return values;
}

Value BinaryReader::readRecord(int typeId)
{
    std::shared_ptr<TypeAdapter> adapter = m_registry ? m_registry->adapter(typeId) : nullptr;
    if (!adapter)
        throw Error::format(QStringLiteral("No adapter is registered for type id %1").arg(typeId));
    // The adapter may read nested values through this reader, so the level is counted before it
    // runs.
    DepthGuard guard(m_depth);
    ObjectPtr record = adapter->read(*this);
    if (!record)
        throw Error::format(QStringLiteral("The adapter of type id %1 gave no record").arg(typeId));
    return Value(std::move(record));
}

Value BinaryReader::read()
{
    const quint8 kind = readByte();
    switch (kind) {
    case kind_byte::null: return Value();
    case kind_byte::integer: return Value(readInteger());
    case kind_byte::real: return Value(readDouble());
    case kind_byte::boolean: return Value(readBool());
    case kind_byte::text: return Value(readText());
    case kind_byte::integerList: return Value(readIntegerList());
    case kind_byte::textList: return Value(readTextList());
    case kind_byte::list: return Value(readList());
    default: break;
    }
    // The type id is carried in the kind byte itself: with a base of 32, byte 37 means type id 5.
    // Unassigned bytes below the base reach the error.
    if (kind >= kind_byte::recordBase)
        return readRecord(kind - kind_byte::recordBase);
    throw Error::format(QStringLiteral("Unknown value kind %1").arg(kind));
}

} // namespace objectdb
