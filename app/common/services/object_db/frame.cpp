/*
 * Turns key and value pairs into checksummed frames and reads such frames back from a run of
 * bytes. encode() joins length, key, value and checksum, with the key bytes from encodeKey();
 * parse() takes the same layout apart frame by frame. Both use crc32() over the same range, which
 * starts at the length field.
 */
#include "common/services/object_db/frame.h"

#include "common/services/object_db/errors.h"

#include <QtEndian>
#include <zlib.h>

namespace objectdb::frame {

quint32 crc32(QByteArrayView bytes)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    const auto *p = reinterpret_cast<const Bytef *>(bytes.data());
    qsizetype left = bytes.size();
    // zlib takes uInt lengths; feed large inputs in pieces.
    while (left > 0) {
        // At most 2^30 bytes go into one call, so the cast to uInt cannot cut the size.
        const uInt chunk = uInt(qMin<qsizetype>(left, 1 << 30));
        crc = ::crc32(crc, p, chunk);
        p += chunk;
        left -= chunk;
    }
    return quint32(crc);
}

QByteArray encodeKey(const Key &key)
{
    QByteArray out;
    if (key.isInteger()) {
        char buf[4];
        qToLittleEndian(key.toInteger(), buf);
        out.append('\0');
        out.append(buf, 4);
        return out;
    }
    const QByteArray utf8 = key.toText().toUtf8();
    // The size is checked before it is cast to one byte: 256 would wrap to 0 and break the layout.
    if (utf8.size() > maxTextKeyBytes)
        throw Error::usage(QStringLiteral("A key may hold at most %1 UTF-8 bytes, this one has %2")
                               .arg(maxTextKeyBytes)
                               .arg(utf8.size()));
    out.append('\1');
    out.append(char(quint8(utf8.size())));
    out.append(utf8);
    return out;
}

QByteArray encode(const Key &key, const std::optional<QByteArray> &value)
{
    // A frame that ends after its key deletes the key: an empty value written
    // that way would read back as a deletion. Every stored value starts with
    // its kind byte, so only a caller's mistake gets here.
    if (value && value->isEmpty())
        throw Error::usage(QStringLiteral("An empty value cannot be stored under %1: it would read as a deletion")
                               .arg(key.describe()));
    const QByteArray keyBytes = encodeKey(key);
    // A 9-byte value under the text key "ab" gives 4 + 4 + 9 + 4 = 21; deleting that key gives 12.
    const qsizetype length = 4 + keyBytes.size() + (value ? value->size() : 0) + 4;
    if (quint64(length) > 0xFFFFFFFFull)
        throw Error::usage(QStringLiteral("A value of %1 bytes does not fit in one frame").arg(length));
    QByteArray out;
    out.reserve(length);
    char buf[4];
    qToLittleEndian(quint32(length), buf);
    out.append(buf, 4);
    out.append(keyBytes);
    if (value)
        out.append(*value);
    qToLittleEndian(crc32(out), buf);
    out.append(buf, 4);
    return out;
}

ParseResult parse(QByteArrayView data)
{
    ParseResult result;
    qsizetype pos = 0;
    const qsizetype size = data.size();
    while (size - pos >= 4) {
        const char *base = data.data() + pos;
        const qsizetype length = qsizetype(qFromLittleEndian<quint32>(base));
        // The minimum of 8 keeps bodyEnd from going negative, and the second test keeps the
        // checksum read inside the data.
        if (length < minLength || length > size - pos)
            break;
        const qsizetype bodyEnd = length - 4; // offset of the checksum within the frame
        if (qFromLittleEndian<quint32>(base + bodyEnd) != crc32(QByteArrayView(base, bodyEnd)))
            break;

        qsizetype k = 4;
        std::optional<Key> key;
        if (k < bodyEnd && base[k] == '\0') {
            if (k + 5 <= bodyEnd)
                key = Key::integer(qFromLittleEndian<quint32>(base + k + 1));
            // k moves on even when the key is cut short; key then stays empty and the loop ends
            // below.
            k += 5;
        } else if (k < bodyEnd && base[k] == '\1' && k + 2 <= bodyEnd) {
            const qsizetype n = quint8(base[k + 1]);
            if (k + 2 + n <= bodyEnd)
                key = Key(QString::fromUtf8(base + k + 2, n));
            k += 2 + n;
        }
        if (!key)
            break;

        Frame f{*key, std::nullopt, pos, length};
        // In the 21-byte frame of "ab", bodyEnd is 17 and k is 8, which leaves 9 value bytes.
        if (k < bodyEnd)
            f.value = QByteArray(base + k, bodyEnd - k);
        result.frames.append(std::move(f));
        pos += length;
    }
    result.validLength = pos;
    return result;
}

} // namespace objectdb::frame
