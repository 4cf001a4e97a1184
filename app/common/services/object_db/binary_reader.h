#pragma once
// Reads stored values back. Running out of bytes fails with
// "Not enough bytes available."; a kind byte that names no kind (or a record
// type without an adapter) fails with a format error.

#include "common/services/object_db/value.h"

#include <QByteArrayView>

namespace objectdb {

class AdapterRegistry;

class BinaryReader {
public:
    // `bytes` must outlive the reader.
    explicit BinaryReader(QByteArrayView bytes, const AdapterRegistry *registry = nullptr)
        : m_bytes(bytes), m_registry(registry)
    {
    }

    qsizetype availableBytes() const { return m_bytes.size() - m_pos; }
    qsizetype usedBytes() const { return m_pos; }

    quint8 readByte();
    quint32 readUint32();
    // An integer stored as binary64; a number that is no exact integer is a
    // format error.
    qint64 readInteger();
    double readDouble();
    bool readBool();
    QString readText();
    QList<qint64> readIntegerList();
    QStringList readTextList();
    ValueList readList();
    // A whole value: kind byte and bytes.
    Value read();

    // Lists and records nest; deeper data than this is taken as damage.
    static constexpr int maxDepth = 64;

private:
    const char *take(qsizetype size);
    quint32 readCount(qsizetype minBytesPerElement);
    Value readRecord(int typeId);

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    const AdapterRegistry *m_registry;
    int m_depth = 0;
};

} // namespace objectdb
