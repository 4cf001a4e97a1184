// Box files of the object database: any bytes as frames, the values they
// hold, and the same bytes opened as a box file. Reading stops at damage and
// fails only with the database's own errors; what is read encodes back to
// the same bytes.

#include "fuzz_check.h"

#include "common/services/object_db/binary_reader.h"
#include "common/services/object_db/binary_writer.h"
#include "common/services/object_db/box_file.h"
#include "common/services/object_db/errors.h"
#include "common/services/object_db/frame.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <limits>

using namespace objectdb;

namespace {

QByteArray encoded(const Value &value)
{
    BinaryWriter writer;
    writer.write(value);
    return writer.takeBytes();
}

// A stored value read back and written again reads as a value that writes
// the same bytes (compared as bytes, so that NaN counts as itself), and the
// reader never reads past its input.
void checkValue(const QByteArray &bytes)
{
    try {
        BinaryReader reader(bytes);
        const Value value = reader.read();
        FUZZ_CHECK(reader.usedBytes() <= bytes.size());
        const QByteArray once = encoded(value);
        BinaryReader second(once);
        const Value again = second.read();
        FUZZ_CHECK(second.availableBytes() == 0);
        FUZZ_CHECK(encoded(again) == once);
    } catch (const Error &) {
        // Damage is reported as the database's error, nothing else.
    }
}

// Whether the key's bytes in the frame are the key's own encoding: a text key
// that is not valid UTF-8 reads with replacement characters and encodes anew.
bool keyRoundTrips(const QByteArray &bytes, const frame::Frame &f)
{
    try {
        const QByteArray key = frame::encodeKey(f.key);
        return bytes.mid(f.offset + 4, key.size()) == key;
    } catch (const Error &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A damaged box is worth a warning in the program, not on every input here.
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const frame::ParseResult parsed = frame::parse(bytes);
    FUZZ_CHECK(parsed.validLength >= 0 && parsed.validLength <= bytes.size());
    qsizetype at = 0;
    for (const frame::Frame &f : parsed.frames) {
        // Frames follow each other without gaps, and each encodes back to its bytes.
        FUZZ_CHECK(f.offset == at);
        FUZZ_CHECK(f.length >= frame::minLength);
        if (keyRoundTrips(bytes, f))
            FUZZ_CHECK(frame::encode(f.key, f.value) == bytes.mid(f.offset, f.length));
        at += f.length;
        if (f.value)
            checkValue(*f.value);
    }
    FUZZ_CHECK(at == parsed.validLength);

    // The same bytes as a file on disk: the box holds the last value of each
    // key among the good frames, and the damaged tail is what follows them.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.box"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    try {
        // Never compacted at opening: the file stays as it was written.
        StorageOptions options;
        options.compaction.minDeadBytes = std::numeric_limits<qint64>::max();
        BoxFile box(path, options);
        box.open();
        FUZZ_CHECK(box.length() == parsed.validLength);
        FUZZ_CHECK(box.damagedTailBytes() == bytes.size() - parsed.validLength);
        for (const frame::Frame &f : parsed.frames) {
            const bool lastOfKey = [&] {
                for (const frame::Frame &later : parsed.frames) {
                    if (later.offset > f.offset && later.key == f.key)
                        return false;
                }
                return true;
            }();
            if (lastOfKey)
                FUZZ_CHECK(box.value(f.key) == f.value);
        }
        box.close();
    } catch (const Error &) {
    }
    return 0;
}
