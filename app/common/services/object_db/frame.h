#pragma once
// One frame of a box file:
//   u32 length of the whole frame (these four bytes and the checksum included)
//   key: 1, u8 UTF-8 byte count, UTF-8 bytes   (or 0 and a u32 for an integer key)
//   value: one stored value; absent when the frame deletes the key
//   u32 CRC-32 (zlib) of every byte before it
// All numbers little-endian.

#include "common/services/object_db/value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace objectdb::frame {

constexpr qsizetype minLength = 8;
constexpr qsizetype maxTextKeyBytes = 255;

quint32 crc32(QByteArrayView bytes);

// Throws a usage error for a text key of more than 255 UTF-8 bytes.
QByteArray encodeKey(const Key &key);
// A frame that stores `value` (the encoded value) under `key`, or deletes
// `key` when `value` is none. Throws a usage error for an empty value, which
// the format cannot tell from a deletion.
QByteArray encode(const Key &key, const std::optional<QByteArray> &value);

struct Frame {
    Key key;
    std::optional<QByteArray> value; // none: the key is deleted
    qsizetype offset = 0;
    qsizetype length = 0;
};

struct ParseResult {
    QList<Frame> frames;
    // Bytes up to the end of the last good frame; what follows was not read.
    qsizetype validLength = 0;
};

// Reads frames from the start and stops at the first one that is shorter
// than 8 bytes, runs past the data, fails its checksum or holds no whole key.
ParseResult parse(QByteArrayView data);

} // namespace objectdb::frame
