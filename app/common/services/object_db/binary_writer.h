#pragma once
// Builds the bytes of stored values. Numbers are little-endian. An integer is
// stored as a binary64 number, so only integers of magnitude up to 2^53 are
// accepted: larger ones would come back changed.

#include "common/services/object_db/kind_bytes.h"
#include "common/services/object_db/value.h"

#include <QByteArray>
#include <QStringEncoder>
#include <concepts>
#include <optional>
#include <type_traits>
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
    // Typed fields: the bytes writeField(index, Value(v)) gives, without
    // building the Value first. A draft is written whole on every edit, and
    // making and dropping a Value per field was most of its cost.
    void writeField(int index, const QString &text)
    {
        writeByte(index);
        writeByte(kind_byte::text);
        writeText(text);
    }
    void writeField(int index, bool value)
    {
        writeByte(index);
        writeByte(kind_byte::boolean);
        writeBool(value);
    }
    void writeField(int index, double value)
    {
        writeByte(index);
        writeByte(kind_byte::real);
        writeDouble(value);
    }
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    void writeField(int index, T value)
    {
        writeByte(index);
        writeByte(kind_byte::integer);
        writeInteger(qint64(value));
    }
    void writeField(int index, const QList<int> &values);
    void writeField(int index, const QList<qint64> &values)
    {
        writeByte(index);
        writeByte(kind_byte::integerList);
        writeIntegerList(values);
    }
    void writeField(int index, const QStringList &values)
    {
        writeByte(index);
        writeByte(kind_byte::textList);
        writeTextList(values);
    }
    // An absent optional is null.
    template <typename T>
    void writeField(int index, const std::optional<T> &value)
    {
        if (value)
            writeField(index, *value);
        else
            writeNullField(index);
    }
    // A record, or null for none.
    template <typename T>
        requires std::is_base_of_v<StoredObject, T>
    void writeField(int index, const std::shared_ptr<T> &record)
    {
        writeByte(index);
        writeRecordOrNull(record.get());
    }
    // A general list of records, as Value::listOf(records) holds them.
    template <typename T>
        requires std::is_base_of_v<StoredObject, T>
    void writeField(int index, const QList<std::shared_ptr<T>> &records)
    {
        writeByte(index);
        writeByte(kind_byte::list);
        writeCount(records.size());
        for (const auto &record : records)
            writeRecordOrNull(record.get());
    }
    void writeNullField(int index)
    {
        writeByte(index);
        writeByte(kind_byte::null);
    }

    const QByteArray &bytes() const { return m_bytes; }
    QByteArray takeBytes() { return std::exchange(m_bytes, {}); }

    // The largest magnitude writeInteger() accepts.
    static constexpr qint64 maxExactInteger = qint64(1) << 53;

private:
    void writeRaw(const char *data, qsizetype size) { m_bytes.append(data, size); }
    void writeCount(qsizetype count);
    void writeRecordOrNull(const StoredObject *record);

    const AdapterRegistry *m_registry;
    QByteArray m_bytes;
    QStringEncoder m_latin1{QStringEncoder::Latin1, QStringConverter::Flag::Stateless};
};

} // namespace objectdb
