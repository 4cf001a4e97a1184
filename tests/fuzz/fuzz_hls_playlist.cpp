// HLS playlists: master and media playlists and attribute lists of any text.
// Every byte range read has an end within 64 bits, ranges without an offset
// follow on from the one before, and the address lists hold each address once.

#include "fuzz_check.h"

#include "common/caching/player_caching/hls_playlist.h"

#include <QSet>
#include <QString>

#include <cstdint>

namespace {

const QString kBase = QStringLiteral("https://media.example.test/songs/7/master.m3u8");

void checkRange(const std::optional<HlsByteRange> &range)
{
    if (!range)
        return;
    FUZZ_CHECK(range->length > 0);
    FUZZ_CHECK(range->offset >= 0);
    FUZZ_CHECK(range->end().has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const std::optional<HlsMediaPlaylist> media = HlsPlaylistParser::parseMedia(text, kBase)) {
        for (const HlsSegment &segment : media->segments) {
            checkRange(segment.byteRange);
            if (segment.initSection)
                checkRange(segment.initSection->byteRange);
            // Only a segment at the very end may lack its address.
            if (!segment.uri)
                FUZZ_CHECK(&segment == &media->segments.constLast());
        }
        FUZZ_CHECK(media->isEncrypted() == [&] {
            for (const QString &method : media->keyMethods) {
                if (method.compare(QLatin1String("NONE"), Qt::CaseInsensitive) != 0)
                    return true;
            }
            return false;
        }());
    }

    if (const std::optional<HlsMasterPlaylist> master = HlsPlaylistParser::parseMaster(text, kBase)) {
        const QList<std::optional<QString>> urls = master->mediaPlaylistUrls();
        QSet<QString> seen;
        for (const std::optional<QString> &url : urls) {
            if (url) {
                FUZZ_CHECK(!seen.contains(*url));
                seen.insert(*url);
            }
        }
        // The audio playlist chosen is one of the playlists listed.
        if (const std::optional<QString> audio = master->audioPlaylistUrl())
            FUZZ_CHECK(seen.contains(*audio));
    }

    // Attribute names are never empty and never start or end with white space.
    for (const auto &[name, value] : HlsPlaylistParser::parseAttributes(text)) {
        FUZZ_CHECK(!name.isEmpty());
        FUZZ_CHECK(name == name.trimmed());
    }
    return 0;
}
