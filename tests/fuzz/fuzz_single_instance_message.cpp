// The hand-off stream a later start sends the running instance: any bytes, cut
// into reads at any points. Whatever the cuts, the reader takes the same
// messages; each is a list of texts without control characters that its own
// encoding reads back as the same list, and no taken message is longer than
// the cap.

#include "fuzz_check.h"

#include "single_instance_message_reader.h"

#include <cstdint>

namespace {
struct Reading {
    QList<QStringList> messages;
    bool failed = false;
};

Reading readInChunks(QByteArrayView stream, size_t chunk)
{
    SingleInstanceMessageReader reader;
    Reading reading;
    for (qsizetype at = 0; at < stream.size() && !reader.hasFailed(); at += qsizetype(chunk))
        reading.messages += reader.feed(stream.sliced(at, std::min<qsizetype>(qsizetype(chunk), stream.size() - at)));
    reading.failed = reader.hasFailed();
    return reading;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the read size; the rest is the stream.
    const size_t chunk = 1 + data[0] % 64;
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const Reading whole = readInChunks(stream, stream.size() ? size_t(stream.size()) : 1);
    const Reading cut = readInChunks(stream, chunk);
    FUZZ_CHECK(whole.messages == cut.messages);
    FUZZ_CHECK(whole.failed == cut.failed);

    for (const QStringList &arguments : whole.messages) {
        for (const QString &argument : arguments)
            FUZZ_CHECK(!SingleInstanceMessageReader::hasControlCharacter(argument));
        const std::optional<QByteArray> again = SingleInstanceMessageReader::encode(arguments);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->size() <= SingleInstanceMessageReader::kMaxMessageBytes);
        FUZZ_CHECK(again->endsWith('\n'));
        FUZZ_CHECK(SingleInstanceMessageReader::decode(QByteArrayView(*again).chopped(1)) == arguments);
    }
    return 0;
}
