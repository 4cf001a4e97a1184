/*
 * Encodes values by appending to m_bytes, in the layout BinaryReader takes apart. write() puts out
 * a kind byte and then calls the method for the bare content; lists call write() again for each
 * element, and records hand this writer to their adapter. Counts go out before the elements they
 * describe, so a reader knows how much follows. A throw midway leaves the bytes already appended
 * in the buffer, so a writer that failed holds an incomplete value.
 */
#include "common/services/object_db/binary_writer.h"

#include "common/services/object_db/errors.h"
#include "common/services/object_db/kind_bytes.h"
#include "common/services/object_db/type_adapter.h"

#include <QtEndian>
#include <bit>
#include <limits>

namespace objectdb {

// The check comes before the cast, which would otherwise turn 256 into 0. It also bounds type ids:
// with a record base of 32, an id above 223 throws here.
void BinaryWriter::writeByte(int byte)
{
    if (byte < 0 || byte > 255)
        throw Error::usage(QStringLiteral("%1 does not fit in a byte").arg(byte));
    m_bytes.append(char(quint8(byte)));
}

void BinaryWriter::writeUint32(quint32 value)
{
    char buf[4];
    qToLittleEndian(value, buf);
    writeRaw(buf, 4);
}

void BinaryWriter::writeCount(qsizetype count)
{
    if (count < 0 || quint64(count) > std::numeric_limits<quint32>::max())
        throw Error::usage(QStringLiteral("A count of %1 does not fit in 32 bits").arg(count));
    writeUint32(quint32(count));
}

// Beyond the limit neighbouring integers share one double: 9007199254740993 would be stored as
// 9007199254740992. The check runs on the integer, before the conversion could hide the loss.
void BinaryWriter::writeInteger(qint64 value)
{
    if (value > maxExactInteger || value < -maxExactInteger)
        throw Error::usage(
            QStringLiteral("The integer %1 cannot be stored exactly (limit 2^53)").arg(value));
    writeDouble(double(value));
}

void BinaryWriter::writeDouble(double value)
{
    char buf[8];
    qToLittleEndian(std::bit_cast<quint64>(value), buf);
    writeRaw(buf, 8);
}

void BinaryWriter::writeBool(bool value)
{
    m_bytes.append(value ? '\1' : '\0');
}

void BinaryWriter::writeText(const QString &text)
{
    if (QtPrivate::isAscii(QStringView(text))) {
        // ASCII is the same in Latin-1 and UTF-8, and converts straight into
        // the buffer without a byte array of its own.
        writeCount(text.size());
        // The place is kept as an offset, and data() is asked for only after resize(), because
        // growing may move the buffer.
        const qsizetype at = m_bytes.size();
        m_bytes.resize(at + text.size());
        m_latin1.appendToBuffer(m_bytes.data() + at, QStringView(text));
        return;
    }
    // The count is of encoded bytes, not of UTF-16 units: a lone "é" has a text size of 1 but is
    // written with a count of 2.
    const QByteArray utf8 = text.toUtf8();
    writeCount(utf8.size());
    writeRaw(utf8.constData(), utf8.size());
}

// Widens each int as it goes, which gives the bytes of writeIntegerList() without building a
// second list.
void BinaryWriter::writeField(int index, const QList<int> &values)
{
    writeByte(index);
    writeByte(kind_byte::integerList);
    writeCount(values.size());
    for (int v : values)
        writeInteger(v);
}

void BinaryWriter::writeRecordOrNull(const StoredObject *record)
{
    if (record)
        writeRecord(*record);
    else
        writeByte(kind_byte::null);
}

void BinaryWriter::writeIntegerList(const QList<qint64> &values)
{
    writeCount(values.size());
    for (qint64 v : values)
        writeInteger(v);
}

void BinaryWriter::writeTextList(const QStringList &values)
{
    writeCount(values.size());
    for (const QString &v : values)
        writeText(v);
}

void BinaryWriter::writeList(const ValueList &values)
{
    writeCount(values.size());
    for (const Value &v : values)
        write(v);
}

void BinaryWriter::writeRecord(const StoredObject &record)
{
    if (!m_registry)
        throw Error::usage(QStringLiteral("Records cannot be written without an adapter registry"));
    // The adapter is looked up before the kind byte goes out, so a lookup that throws appends
    // nothing.
    const std::shared_ptr<TypeAdapter> adapter = m_registry->adapterFor(record);
    writeByte(kind_byte::recordBase + adapter->typeId());
    adapter->write(*this, record);
}

void BinaryWriter::write(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        writeByte(kind_byte::null);
        return;
    case Value::Kind::Integer:
        writeByte(kind_byte::integer);
        writeInteger(value.toInteger());
        return;
    case Value::Kind::Double:
        writeByte(kind_byte::real);
        writeDouble(value.toDouble());
        return;
    case Value::Kind::Bool:
        writeByte(kind_byte::boolean);
        writeBool(value.toBool());
        return;
    case Value::Kind::Text:
        writeByte(kind_byte::text);
        writeText(value.toText());
        return;
    case Value::Kind::IntegerList:
        writeByte(kind_byte::integerList);
        writeIntegerList(value.toIntegerList());
        return;
    case Value::Kind::TextList:
        writeByte(kind_byte::textList);
        writeTextList(value.toTextList());
        return;
    case Value::Kind::List:
        writeByte(kind_byte::list);
        writeList(value.toList());
        return;
    case Value::Kind::Record:
        // No kind byte is written here, since writeRecord() makes its own from the type id.
        writeRecord(*value.toRecord());
        return;
    }
}

} // namespace objectdb
