#pragma once
// Builds the bytes of stored values. Numbers are little-endian. An integer is
// stored as a binary64 number, so only integers of magnitude up to 2^53 are
// accepted: larger ones would come back changed.

#include "common/services/object_db/value.h"

#include <QByteArray>
#include <utility>

namespace objectdb {

class AdapterRegistry;

class BinaryWriter {
public:
    // Records need the registry to find their adapters; plain values do not.
    explicit BinaryWriter(const AdapterRegistry *registry = nullptr) : m_registry(registry) {}

    void writeByte(int byte);
    void writeUint32(quint32 value);
    void writeInteger(qint64 value);
    void writeDouble(double value);
    void writeBool(bool value);
    // u32 byte count, then UTF-8.
    void writeText(const QString &text);
    void writeIntegerList(const QList<qint64> &values);
    void writeTextList(const QStringList &values);
    void writeList(const ValueList &values);
    // A whole value: its kind byte and its bytes.
    void write(const Value &value);
    // A record: "type id + 32" and the layout its adapter writes.
    void writeRecord(const StoredObject &record);
    // One field of a record layout: the index byte, then the value.
    void writeField(int index, const Value &value)
    {
        writeByte(index);
        write(value);
    }

    const QByteArray &bytes() const { return m_bytes; }
    QByteArray takeBytes() { return std::exchange(m_bytes, {}); }

    // The largest magnitude writeInteger() accepts.
    static constexpr qint64 maxExactInteger = qint64(1) << 53;

private:
    void writeRaw(const char *data, qsizetype size) { m_bytes.append(data, size); }
    void writeCount(qsizetype count);

    const AdapterRegistry *m_registry;
    QByteArray m_bytes;
};

} // namespace objectdb
