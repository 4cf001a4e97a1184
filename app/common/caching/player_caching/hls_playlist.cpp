/*
 * Turns HLS playlist text into a master or a media playlist and picks child addresses out of a
 * master. hlsLines() normalises the text and checks its header, then each parser refuses text with
 * tags of the other kind. Both walk the lines once and carry what a tag says to the address line
 * it applies to. Addresses are resolved against the playlist's own address during parsing. The
 * collected variants, renditions and METHOD values are what the playlist methods later use to list
 * addresses, choose audio and report encryption.
 */
#include "common/caching/player_caching/hls_playlist.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace {

// One of these is enough for parseMaster() to refuse the text. Tags that both kinds may carry,
// such as #EXT-X-VERSION, must stay out, or proper master playlists would be refused.
const QStringList &hlsMediaOnlyTags()
{
    static const QStringList tags{
        QStringLiteral("#EXTINF"),          QStringLiteral("#EXT-X-TARGETDURATION"),
        QStringLiteral("#EXT-X-MEDIA-SEQUENCE"), QStringLiteral("#EXT-X-BYTERANGE"),
        QStringLiteral("#EXT-X-MAP"),       QStringLiteral("#EXT-X-KEY"),
        QStringLiteral("#EXT-X-ENDLIST"),   QStringLiteral("#EXT-X-PLAYLIST-TYPE"),
        QStringLiteral("#EXT-X-DISCONTINUITY")};
    return tags;
}

// The counterpart for parseMedia(): one of these marks the text as a master playlist.
const QStringList &hlsMasterOnlyTags()
{
    static const QStringList tags{QStringLiteral("#EXT-X-STREAM-INF"), QStringLiteral("#EXT-X-MEDIA"),
                                  QStringLiteral("#EXT-X-I-FRAME-STREAM-INF"),
                                  QStringLiteral("#EXT-X-SESSION-KEY"), QStringLiteral("#EXT-X-SESSION-DATA")};
    return tags;
}

// "#EXT-X-FOO:attributes" → "#EXT-X-FOO"; a line without ":" is its own name.
QString hlsTagName(const QString &line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? line : line.left(colon);
}

// Cuts at the first colon, so colons inside the value survive: '#EXT-X-MAP:URI="a:b"' gives
// 'URI="a:b"'.
QString hlsTagValue(const QString &line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : line.mid(colon + 1);
}

// The playlist's lines, trimmed, empty ones dropped; none when it does not
// start with "#EXTM3U".
std::optional<QStringList> hlsLines(const QString &text)
{
    QString body = text;
    // A byte order mark would become part of the first line and make the header test fail.
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    QStringList lines;
    // Trimming also removes the carriage return that Windows line ends leave after this split.
    for (const QString &raw : body.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    if (lines.isEmpty() || lines.first() != QLatin1String("#EXTM3U"))
        return std::nullopt;
    return lines;
}

// Compares whole tag names. A prefix test would take the media tag #EXT-X-MEDIA-SEQUENCE for the
// master tag #EXT-X-MEDIA.
bool hlsHasAnyTag(const QStringList &lines, const QStringList &tags)
{
    return std::any_of(lines.cbegin(), lines.cend(),
                       [&](const QString &line) { return tags.contains(hlsTagName(line)); });
}

// The first of several equal names wins. A missing attribute and an empty value both satisfy
// isEmpty(), which is what callers test.
QString hlsAttribute(const QList<std::pair<QString, QString>> &attributes, const QString &name)
{
    for (const auto &pair : attributes) {
        if (pair.first == name)
            return pair.second;
    }
    return {};
}

// "n[@o]"; the offset stays none when absent. A range whose end lies beyond
// 64 bits is not read, like any other malformed one.
std::optional<std::pair<qint64, std::optional<qint64>>> hlsParseByteRange(const QString &text)
{
    // "1000@500" gives length 1000 and offset 500, and "1000" gives no offset. "0", "-5" and
    // "1@2@3" are refused.
    const QStringList parts = text.trimmed().split(QLatin1Char('@'));
    bool ok = false;
    const qint64 length = parts.value(0).toLongLong(&ok);
    if (!ok || length <= 0 || parts.size() > 2)
        return std::nullopt;
    std::optional<qint64> offset;
    if (parts.size() == 2) {
        const qint64 o = parts.at(1).toLongLong(&ok);
        qint64 end = 0;
        if (!ok || o < 0 || __builtin_add_overflow(o, length, &end))
            return std::nullopt;
        offset = o;
    }
    return std::make_pair(length, offset);
}

// Matches by prefix because the profile follows the codec's name: "mp4a.40.2" counts through
// "mp4a".
bool isAudioCodec(const QString &codec)
{
    static const QStringList audioPrefixes{QStringLiteral("mp4a"), QStringLiteral("ac-3"), QStringLiteral("ec-3"),
                                           QStringLiteral("opus"), QStringLiteral("flac"), QStringLiteral("mp3"),
                                           QStringLiteral("alac"), QStringLiteral("ac-4")};
    const QString c = codec.trimmed().toLower();
    return std::any_of(audioPrefixes.cbegin(), audioPrefixes.cend(),
                       [&](const QString &prefix) { return c.startsWith(prefix); });
}

bool isAudioOnlyVariant(const HlsVariant &variant)
{
    // The empty check is needed because all_of is true for an empty list, and a variant that names
    // no codecs must not pass as audio only.
    return !variant.codecs.isEmpty() && std::all_of(variant.codecs.cbegin(), variant.codecs.cend(), isAudioCodec);
}

// Everything but NONE counts as encryption, including the empty text stored when a key tag has no
// METHOD.
bool isEncryptingMethod(const QString &method)
{
    return method.compare(QLatin1String("NONE"), Qt::CaseInsensitive) != 0;
}

} // namespace

namespace HlsPlaylistParser {

// Scans by hand because quoted values may contain commas:
// 'BANDWIDTH=128000,CODECS="mp4a.40.2,avc1"' gives two pairs, the second with its comma intact.
// Order and repeated names are kept. Each round moves past an equals sign, so the loop ends.
QList<std::pair<QString, QString>> parseAttributes(const QString &text)
{
    QList<std::pair<QString, QString>> attributes;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (text.at(i) == QLatin1Char(',') || text.at(i).isSpace()))
            ++i;
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        // Text left over without an equals sign is dropped.
        if (eq < 0)
            break;
        const QString name = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        QString value;
        if (i < n && text.at(i) == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed takes the rest of the text as its value.
            const qsizetype end = close < 0 ? n : close;
            value = text.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            // Skips whatever stands between the closing quote and the next comma, so it does not
            // end up in the next name.
            while (i < n && text.at(i) != QLatin1Char(','))
                ++i;
        } else {
            const qsizetype comma = text.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            value = text.mid(i, end - i).trimmed();
            // Stops on the comma itself; the skipping at the top of the loop steps over it.
            i = end;
        }
        if (!name.isEmpty())
            attributes.append({name, value});
    }
    return attributes;
}

// With a base path of /a/list.m3u8, "seg.ts" becomes /a/seg.ts and "/seg.ts" stays at the root,
// while an absolute address keeps its own host. The fixed, fully encoded form matters because
// these texts are later compared to find repeated addresses and continued ranges.
QString resolve(const QString &base, const QString &reference)
{
    const QUrl ref(reference.trimmed(), QUrl::TolerantMode);
    return QUrl(base).resolved(ref).toString(QUrl::FullyEncoded);
}

// Text that has the header but no tag of either kind is accepted here and by parseMedia() alike,
// so a bare header gives an empty playlist from both.
std::optional<HlsMasterPlaylist> parseMaster(const QString &text, const QString &baseAddress)
{
    const std::optional<QStringList> lines = hlsLines(text);
    if (!lines || hlsHasAnyTag(*lines, hlsMediaOnlyTags()))
        return std::nullopt;

    HlsMasterPlaylist master;
    // Holds a stream tag until its address line arrives. A second stream tag before that replaces
    // it, and one with no address after it is not added.
    std::optional<HlsVariant> pendingVariant;
    for (const QString &line : *lines) {
        if (!line.startsWith(QLatin1Char('#'))) {
            if (pendingVariant) {
                pendingVariant->uri = resolve(baseAddress, line);
                master.variants.append(*pendingVariant);
                pendingVariant.reset();
            }
            continue;
        }
        const QString tag = hlsTagName(line);
        if (tag == QLatin1String("#EXT-X-STREAM-INF")) {
            const auto attributes = parseAttributes(hlsTagValue(line));
            HlsVariant variant;
            // A missing or unreadable bandwidth becomes 0, which still ranks above the -1 that
            // audioPlaylistUrl() gives a group no variant uses.
            variant.bandwidth = hlsAttribute(attributes, QStringLiteral("BANDWIDTH")).toLongLong();
            const QString codecs = hlsAttribute(attributes, QStringLiteral("CODECS"));
            for (const QString &codec : codecs.split(QLatin1Char(','), Qt::SkipEmptyParts))
                variant.codecs.append(codec.trimmed());
            variant.audioGroup = hlsAttribute(attributes, QStringLiteral("AUDIO"));
            pendingVariant = variant;
        } else if (tag == QLatin1String("#EXT-X-MEDIA")) {
            const auto attributes = parseAttributes(hlsTagValue(line));
            HlsRendition rendition;
            const QString type = hlsAttribute(attributes, QStringLiteral("TYPE"));
            // TYPE is matched with its exact case. Renditions that end up as Other are left out of
            // mediaPlaylistUrls().
            rendition.type = type == QLatin1String("AUDIO")             ? HlsRendition::Type::Audio
                : type == QLatin1String("VIDEO")                        ? HlsRendition::Type::Video
                : type == QLatin1String("SUBTITLES")                    ? HlsRendition::Type::Subtitles
                : type == QLatin1String("CLOSED-CAPTIONS")              ? HlsRendition::Type::ClosedCaptions
                                                                        : HlsRendition::Type::Other;
            const QString uri = hlsAttribute(attributes, QStringLiteral("URI"));
            // Without a URI the rendition's address stays unset instead of resolving to the
            // playlist itself; in HLS such media is carried in the variant's own stream.
            if (!uri.isEmpty())
                rendition.uri = resolve(baseAddress, uri);
            rendition.groupId = hlsAttribute(attributes, QStringLiteral("GROUP-ID"));
            rendition.name = hlsAttribute(attributes, QStringLiteral("NAME"));
            rendition.isDefault = hlsAttribute(attributes, QStringLiteral("DEFAULT")) == QLatin1String("YES");
            master.renditions.append(rendition);
        } else if (tag == QLatin1String("#EXT-X-SESSION-KEY")) {
            master.sessionKeyMethods.append(
                hlsAttribute(parseAttributes(hlsTagValue(line)), QStringLiteral("METHOD")));
        }
    }
    return master;
}

std::optional<HlsMediaPlaylist> parseMedia(const QString &text, const QString &baseAddress)
{
    const std::optional<QStringList> lines = hlsLines(text);
    if (!lines || hlsHasAnyTag(*lines, hlsMasterOnlyTags()))
        return std::nullopt;

    HlsMediaPlaylist media;
    // Stays in force for the segments that follow until another map tag changes it; each segment
    // receives a copy.
    std::optional<HlsInitSection> currentMap;
    bool inSegment = false;
    HlsSegment pending;
    // Kept apart from inSegment, so the range tag may stand before or after the EXTINF of its
    // segment.
    std::optional<std::pair<qint64, std::optional<qint64>>> pendingRange;
    // Where the previous segment's sub-range ended, for a range without an offset.
    QString previousRangeUri;
    qint64 previousRangeEnd = 0;

    for (const QString &line : *lines) {
        if (!line.startsWith(QLatin1Char('#'))) {
            if (!inSegment)
                continue; // an address without EXTINF is not a segment
            pending.uri = resolve(baseAddress, line);
            // A range without an offset continues the previous one only for the same address:
            // after "1000@0", a plain "500" on that address starts where the first ended, and on
            // another address it starts at 0.
            const std::optional<HlsByteRange> range = pendingRange
                ? std::optional<HlsByteRange>(HlsByteRange{
                    pendingRange->first,
                    pendingRange->second.value_or(previousRangeUri == *pending.uri ? previousRangeEnd : 0)})
                : std::nullopt;
            // A range that follows on from one ending near the 64-bit limit has
            // no end: it is not read, like a malformed one.
            const std::optional<qint64> rangeEnd = range ? range->end() : std::nullopt;
            if (rangeEnd) {
                pending.byteRange = range;
                previousRangeUri = *pending.uri;
                previousRangeEnd = *rangeEnd;
            } else {
                // A segment without a usable range breaks the chain, so a later range without an
                // offset starts at 0 again.
                previousRangeUri.clear();
            }
            pending.initSection = currentMap;
            media.segments.append(pending);
            // Duration and range belong to one segment; without this reset they would carry over
            // to the next.
            pending = HlsSegment{};
            pendingRange.reset();
            inSegment = false;
            continue;
        }
        const QString tag = hlsTagName(line);
        if (tag == QLatin1String("#EXTINF")) {
            const QString value = hlsTagValue(line);
            // "9.009,Title" gives 9.009; the title is ignored, and an unreadable duration becomes
            // 0.
            pending.durationSeconds = value.section(QLatin1Char(','), 0, 0).trimmed().toDouble();
            inSegment = true;
        } else if (tag == QLatin1String("#EXT-X-BYTERANGE")) {
            pendingRange = hlsParseByteRange(hlsTagValue(line));
        } else if (tag == QLatin1String("#EXT-X-MAP")) {
            const auto attributes = parseAttributes(hlsTagValue(line));
            const QString uri = hlsAttribute(attributes, QStringLiteral("URI"));
            // A map tag without an address ends the current initialization section for the
            // segments after it.
            if (uri.isEmpty()) {
                currentMap.reset();
                continue;
            }
            HlsInitSection map{resolve(baseAddress, uri), std::nullopt};
            const QString range = hlsAttribute(attributes, QStringLiteral("BYTERANGE"));
            if (!range.isEmpty()) {
                const auto parsed = hlsParseByteRange(range);
                // Without an offset this range starts at 0 and does not continue a segment's
                // range. One that cannot be read leaves the section without a range.
                if (parsed)
                    map.byteRange = HlsByteRange{parsed->first, parsed->second.value_or(0)};
            }
            currentMap = map;
        } else if (tag == QLatin1String("#EXT-X-KEY")) {
            // Methods are collected for the playlist as a whole and not tied to segments, so
            // isEncrypted() cannot tell which segments a key covers.
            media.keyMethods.append(hlsAttribute(parseAttributes(hlsTagValue(line)), QStringLiteral("METHOD")));
        } else if (tag == QLatin1String("#EXT-X-ENDLIST")) {
            media.hasEndList = true;
        }
    }
    // A playlist cut off after an EXTINF: the segment has no address.
    if (inSegment) {
        // The segment is still listed, with its duration and no address, so code that walks the
        // segments must check uri before using it.
        pending.initSection = currentMap;
        media.segments.append(pending);
    }
    return media;
}

} // namespace HlsPlaylistParser

// Variants come first, then video, audio, subtitle and caption renditions, each in playlist order.
// An address is listed once, where it first appears. Entries without an address are not merged:
// variants a, b and a with two addressless audio renditions give a, b, none, none.
QList<std::optional<QString>> HlsMasterPlaylist::mediaPlaylistUrls() const
{
    QList<std::optional<QString>> urls;
    QSet<QString> seen;
    auto add = [&](const std::optional<QString> &uri) {
        if (!uri) {
            urls.append(std::nullopt);
            return;
        }
        if (seen.contains(*uri))
            return;
        seen.insert(*uri);
        urls.append(uri);
    };
    for (const HlsVariant &variant : variants)
        add(variant.uri);
    for (const HlsRendition::Type type : {HlsRendition::Type::Video, HlsRendition::Type::Audio,
                                          HlsRendition::Type::Subtitles, HlsRendition::Type::ClosedCaptions}) {
        for (const HlsRendition &rendition : renditions) {
            if (rendition.type == type)
                add(rendition.uri);
        }
    }
    return urls;
}

// A separate audio rendition is preferred, and a variant is the fallback. If one group's best
// variant has bandwidth 800000 and another's 2000000, the second group wins; inside a group the
// default rendition wins. Comparisons are strict, so the first listed stays on a tie.
std::optional<QString> HlsMasterPlaylist::audioPlaylistUrl() const
{
    // Rank the audio groups by the best variant that plays them.
    QHash<QString, qint64> groupBandwidth;
    for (const HlsVariant &variant : variants) {
        // Starting from -1 keeps a group whose variants all report 0 above a group that no variant
        // names.
        if (!variant.audioGroup.isEmpty())
            groupBandwidth[variant.audioGroup] = std::max(groupBandwidth.value(variant.audioGroup, -1),
                                                          variant.bandwidth);
    }
    const HlsRendition *best = nullptr;
    auto rank = [&](const HlsRendition &r) {
        return std::make_pair(groupBandwidth.value(r.groupId, -1), r.isDefault ? 1 : 0);
    };
    for (const HlsRendition &rendition : renditions) {
        // A rendition without its own address cannot be returned as a playlist, so it does not
        // compete.
        if (rendition.type != HlsRendition::Type::Audio || !rendition.uri)
            continue;
        if (!best || rank(rendition) > rank(*best))
            best = &rendition;
    }
    if (best)
        return best->uri;

    const HlsVariant *bestVariant = nullptr;
    // Pairs compare their first part first, so an audio-only variant at 64000 beats one with video
    // at 5000000. Bandwidth decides between variants of the same kind.
    auto variantRank = [](const HlsVariant &v) { return std::make_pair(isAudioOnlyVariant(v) ? 1 : 0, v.bandwidth); };
    for (const HlsVariant &variant : variants) {
        if (!bestVariant || variantRank(variant) > variantRank(*bestVariant))
            bestVariant = &variant;
    }
    if (bestVariant)
        return bestVariant->uri;
    return std::nullopt;
}

// Looks at session keys alone. A master without them reports false even if its media playlists
// carry keys, so those need their own check.
bool HlsMasterPlaylist::isEncrypted() const
{
    return std::any_of(sessionKeyMethods.cbegin(), sessionKeyMethods.cend(), isEncryptingMethod);
}

// One key tag with a method other than NONE is enough, even when others say NONE; a playlist
// without key tags gives false.
bool HlsMediaPlaylist::isEncrypted() const
{
    return std::any_of(keyMethods.cbegin(), keyMethods.cend(), isEncryptingMethod);
}
