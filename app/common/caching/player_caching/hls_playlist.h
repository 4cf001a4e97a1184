#pragma once
// The parts of HLS playlists (RFC 8216) that saving a song needs: the variant
// streams and renditions of a master playlist, and the segments of a media
// playlist with their byte ranges, initialisation sections and encryption.
// Addresses are resolved against the playlist's own address.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct HlsByteRange {
    qint64 length = 0;
    qint64 offset = 0;
    // One past the last byte; none when that is beyond 64 bits (the parser
    // never makes such a range, but a range may come from elsewhere).
    std::optional<qint64> end() const
    {
        qint64 sum = 0;
        if (length <= 0 || offset < 0 || __builtin_add_overflow(offset, length, &sum))
            return std::nullopt;
        return sum;
    }
    bool operator==(const HlsByteRange &) const = default;
};

// An EXT-X-MAP: the bytes a decoder needs before the segments that follow it.
struct HlsInitSection {
    QString uri;
    std::optional<HlsByteRange> byteRange;
    bool operator==(const HlsInitSection &) const = default;
};

struct HlsSegment {
    // None when the playlist ends after the segment's EXTINF.
    std::optional<QString> uri;
    double durationSeconds = 0;
    std::optional<HlsByteRange> byteRange;
    std::optional<HlsInitSection> initSection;
};

struct HlsVariant {
    QString uri;
    qint64 bandwidth = 0;
    QStringList codecs;
    QString audioGroup; // the AUDIO attribute: a GROUP-ID of audio renditions
};

struct HlsRendition {
    enum class Type { Audio, Video, Subtitles, ClosedCaptions, Other };
    Type type = Type::Other;
    std::optional<QString> uri; // renditions carried inside the variants have none
    QString groupId;
    QString name;
    bool isDefault = false;
};

struct HlsMasterPlaylist {
    QList<HlsVariant> variants;
    QList<HlsRendition> renditions;
    // METHOD of each EXT-X-SESSION-KEY, in order.
    QStringList sessionKeyMethods;

    // The variant addresses in order, then those of the video, audio,
    // subtitle and closed-caption renditions; each address once (the first
    // kept); a rendition without an address gives a none entry.
    QList<std::optional<QString>> mediaPlaylistUrls() const;
    // The media playlist that holds the song's audio: an audio rendition (of
    // the group the best variant plays, its default one first), else the
    // variant of the highest bandwidth, audio-only variants first.
    std::optional<QString> audioPlaylistUrl() const;
    bool isEncrypted() const;
};

struct HlsMediaPlaylist {
    QList<HlsSegment> segments;
    // METHOD of each EXT-X-KEY, in order.
    QStringList keyMethods;
    bool hasEndList = false;

    // A key other than METHOD=NONE: the segments cannot be used as they are.
    bool isEncrypted() const;
};

namespace HlsPlaylistParser {

// None when the text is not a master playlist (no "#EXTM3U" first, or a
// media playlist's tags).
std::optional<HlsMasterPlaylist> parseMaster(const QString &text, const QString &baseAddress);
// None when the text is not a media playlist.
std::optional<HlsMediaPlaylist> parseMedia(const QString &text, const QString &baseAddress);

// Attribute list of a tag ("KEY=VALUE,KEY="quoted, value""), quotes removed.
QList<std::pair<QString, QString>> parseAttributes(const QString &text);
// `reference` resolved against `base` (RFC 3986).
QString resolve(const QString &base, const QString &reference);

} // namespace HlsPlaylistParser
