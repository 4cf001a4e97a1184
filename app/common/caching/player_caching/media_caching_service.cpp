/*
 * Saves songs as whole files in a cache and finds them again by address. A save checks the cache,
 * joins a running save of the same address or starts one, picks the HLS or the plain download by
 * the address, then stores the bytes. The HLS path goes from master playlist to media playlist to
 * segments, which are fetched one after another and joined. Requests all pass through mediaGet,
 * which holds one download slot per request. The slots, the table of running saves and the store
 * are process-wide and used without locks, so the coroutines must stay on one thread.
 */
#include "common/caching/player_caching/media_caching_service.h"

#include "common/services/api_service.h"
#include "common/services/reply_end.h"
#include "common/utils/async_event.h"
#include "common/utils/async_semaphore.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"

#include <QHash>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSharedPointer>
#include <QUrl>

namespace {

// A stalled transfer (no bytes for this long) ends the fetch.
constexpr int kMediaTransferTimeoutMs = 60000;

struct MediaFetchReply {
    // Starts true, so the default reply that mediaGet returns early counts as a failure; only an
    // error-free reply with an HTTP status clears it.
    bool failed = true;
    int status = 0;
    QByteArray body;
    QString mimeType; // lower case, without parameters
};

struct DownloadedAudio {
    QByteArray bytes;
    // Empty for joined HLS audio, which has no single reply to take a type from.
    QString mimeType;
};

// Made with new and not deleted, so a coroutine still holding a permit at process exit does not
// refer to a destroyed semaphore.
AsyncSemaphore &mediaDownloadSlots()
{
    static AsyncSemaphore *limiter = new AsyncSemaphore(MediaCachingService::maxParallelDownloads);
    return *limiter;
}

// Keyed by the address as the caller gave it, before mediaFetchAddressOf, so two spellings of one
// song count as two saves. An entry exists only while its download and store run.
QHash<QString, QSharedPointer<SharedResult<std::optional<QByteArray>>>> &mediaSavesUnderWay()
{
    static auto *saves = new QHash<QString, QSharedPointer<SharedResult<std::optional<QByteArray>>>>;
    return *saves;
}

bool isHlsAddress(const QString &address)
{
    return Utils::isHLSFile(MediaCachingService::addressExtension(address));
}

// Audio and the segments of a stream; an absent type is given the benefit of the doubt.
bool isMediaContentType(const QString &type)
{
    if (type.isEmpty())
        return true;
    // Must come before the prefix test below: "audio/mpegurl" starts with "audio/" and would
    // otherwise be stored as sound.
    if (type.endsWith(QLatin1String("mpegurl")))
        return false; // a playlist, not audio
    return type.startsWith(QLatin1String("audio/")) || type.startsWith(QLatin1String("video/"))
        || type == QLatin1String("application/octet-stream") || type == QLatin1String("binary/octet-stream")
        || type == QLatin1String("application/mp4") || type == QLatin1String("application/ogg");
}

// Wider than the usual playlist types because servers may send playlists as plain text or raw
// bytes. "text/html" is refused, so an error page does not reach the parser.
bool isPlaylistContentType(const QString &type)
{
    return type.isEmpty() || type.endsWith(QLatin1String("mpegurl")) || type == QLatin1String("text/plain")
        || type == QLatin1String("application/octet-stream") || type == QLatin1String("binary/octet-stream");
}

// One GET through the shared client: no API headers, no token.
QCoro::Task<MediaFetchReply> mediaGet(QString address, std::optional<HlsByteRange> range)
{
    const QUrl url(address);
    // A relative path has an empty scheme and fails below, before a slot is taken.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return MediaFetchReply{};

    // Held until this coroutine ends, so the slot covers the whole transfer and each early return
    // gives it back. The request is built only after the wait, so time spent queueing does not
    // count towards the transfer timeout.
    AsyncSemaphore::Permit permit = co_await mediaDownloadSlots().acquire();
    QNetworkRequest request(url);
    request.setTransferTimeout(kMediaTransferTimeoutMs);
    // The client's cookie handling, as for the API's own requests.
    const auto cookies = APIService::cookiesEnabled() ? QNetworkRequest::Automatic : QNetworkRequest::Manual;
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, cookies);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, cookies);
    if (range) {
        const std::optional<qint64> end = range->end();
        if (!end)
            co_return MediaFetchReply{};
        // HTTP ranges include their last byte, hence the minus one: offset 100 and length 50 end
        // at 150 and ask for "bytes=100-149".
        request.setRawHeader("Range", "bytes=" + QByteArray::number(range->offset) + '-' + QByteArray::number(*end - 1));
    }
    QNetworkReply *reply = APIService::sendOnce(request, "GET");
    co_await ReplyEnd(reply);
    MediaFetchReply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Error statuses (400 and above) come with an error, like a broken connection.
    if (reply->error() == QNetworkReply::NoError && status.isValid()) {
        result.failed = false;
        result.status = status.toInt();
        result.body = reply->readAll();
        result.mimeType = QString::fromLatin1(reply->rawHeader("Content-Type"))
                              .section(QLatin1Char(';'), 0, 0)
                              .trimmed()
                              .toLower();
    }
    reply->deleteLater();
    co_return result;
}

// Audio bytes of the address (a sub-range of it for a ranged segment).
QCoro::Task<std::optional<DownloadedAudio>> fetchAudio(int retries, QString address,
                                                       std::optional<HlsByteRange> range)
{
    // With `retries` at 5 the loop sends up to six requests, without a pause. What reaches the end
    // is an answer without a transport error that still does not fit, such as a 204 or a 206 of
    // the wrong length. Each try gives its slot back, so a retry queues again.
    for (;;) {
        const MediaFetchReply reply = co_await mediaGet(address, range);
        if (reply.failed)
            co_return std::nullopt;
        const bool answered = reply.status == 200 || (range && reply.status == 206);
        // An error page or a playlist answered in place of audio is not kept.
        if (answered && !isMediaContentType(reply.mimeType))
            co_return std::nullopt;
        // The length must match exactly: for a range of 50 bytes, a 206 with 40 is retried rather
        // than joined into the song with a gap.
        if (range && reply.status == 206 && reply.body.size() == range->length)
            co_return DownloadedAudio{reply.body, reply.mimeType};
        if (reply.status == 200) {
            if (!range)
                co_return DownloadedAudio{reply.body, reply.mimeType};
            // A server that ignores ranges sends the whole resource.
            const std::optional<qint64> end = range->end();
            // The body must reach the end of the range, as mid() would silently return fewer
            // bytes. Offset 100 and length 50 need at least 150 bytes.
            if (!end || reply.body.size() < *end)
                co_return std::nullopt;
            co_return DownloadedAudio{reply.body.mid(range->offset, range->length), reply.mimeType};
        }
        if (retries <= 0)
            co_return std::nullopt;
        --retries;
    }
}

QCoro::Task<std::optional<HlsMasterPlaylist>> fetchMasterPlaylist(QString address)
{
    const std::optional<QString> text =
        co_await MediaCachingService::fetchHLSMasterPlaylistDataOrMediaPlaylistData(address);
    if (!text)
        co_return std::nullopt;
    co_return HlsPlaylistParser::parseMaster(*text, address);
}

// A song's "path" may be a media path of the platform ("media/...",
// "/media/..."): it is fetched from the platform origin, as the player
// streams it, and kept under the path itself.
QString mediaFetchAddressOf(const QString &address) { return Formatters::mediaPathToURL(address); }

QCoro::Task<std::optional<DownloadedAudio>> downloadAudioOf(QString key)
{
    // Only the fetch uses the converted address; the caller goes on storing under `key`, so later
    // lookups by the song's path find the file.
    const QString address = mediaFetchAddressOf(key);
    if (isHlsAddress(address)) {
        std::optional<QByteArray> bytes = co_await MediaCachingService::downloadHLSAudio(address);
        if (!bytes)
            co_return std::nullopt;
        co_return DownloadedAudio{*bytes, QString()};
    }
    co_return co_await fetchAudio(MediaCachingService::downloadRetries, address, std::nullopt);
}

QString storedExtension(const QString &address, const QByteArray &bytes, const QString &mimeType)
{
    if (isHlsAddress(address))
        return QStringLiteral("aac");
    // The address wins over the reply's type: ".mp3" becomes "mp3" even when the server names
    // another kind.
    QString extension = MediaCachingService::addressExtension(address);
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    if (FileCacheStore::isPlainExtension(extension))
        return extension.toLower();
    // No usable extension (none, or one that runs into the query): the kind
    // of the audio names it, so that the player and the file manager know it.
    const QMimeDatabase mimes;
    // An octet-stream type says nothing about the kind of audio, so it is passed over and the
    // bytes are examined instead. A type such as "audio/mpeg" gives the suffix directly.
    if (!mimeType.isEmpty() && !mimeType.endsWith(QLatin1String("octet-stream"))) {
        const QMimeType named = mimes.mimeTypeForName(mimeType);
        if (named.isValid() && FileCacheStore::isPlainExtension(named.preferredSuffix()))
            return named.preferredSuffix();
    }
    // isDefault() means that the bytes were not recognised; the file is then stored with an empty
    // extension.
    const QMimeType sniffed = mimes.mimeTypeForData(bytes);
    if (!sniffed.isDefault() && FileCacheStore::isPlainExtension(sniffed.preferredSuffix()))
        return sniffed.preferredSuffix();
    return {};
}

} // namespace

FileCacheStore &MediaCachingService::cacheManagerInstance()
{
    // The store takes milliseconds: 7776000 seconds become 7776000000, which needs the 64-bit
    // constant.
    static FileCacheStore *store = new FileCacheStore(FileCacheStore::Config{
        mediaCachingKey, mediaCachingKey + QStringLiteral(".json"), maxCachedFiles, fileCacheMaxAgeSeconds * 1000});
    return *store;
}

QString MediaCachingService::addressExtension(const QString &address)
{
    QString text = address;
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QString last = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
    // A dot at index 0 is part of the name, not the start of an extension: ".mp3" gives an empty
    // string, as does "song", while "song.live.mp3" gives ".mp3".
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : last.mid(dot);
}

QCoro::Task<bool> MediaCachingService::isFileInCache(std::optional<QString> address)
{
    if (!address)
        co_return false;
    co_return cacheManagerInstance().entry(*address, false).has_value();
}

QCoro::Task<std::optional<FileCacheEntry>> MediaCachingService::getFileFromCache(std::optional<QString> address)
{
    if (!address)
        co_return std::nullopt;
    co_return cacheManagerInstance().entry(*address, true);
}

QCoro::Task<QString> MediaCachingService::getCachedSongFile(std::optional<QString> address)
{
    const std::optional<FileCacheEntry> entry = co_await getFileFromCache(address);
    co_return entry ? entry->filePath : QString();
}

// Drops the bytes, so the caller cannot tell a finished save from a failed one; getCachedSongFile
// can be asked afterwards.
QCoro::Task<void> MediaCachingService::downloadAndCacheAudioInBackgroundIsolate(QString address)
{
    co_await downloadAndCacheAudio(address);
}

QCoro::Task<std::optional<QByteArray>> MediaCachingService::downloadAndCacheAudio(std::optional<QString> address)
{
    if (!address || co_await isFileInCache(address))
        co_return std::nullopt;
    const QString key = *address;
    auto &underWay = mediaSavesUnderWay();
    // No co_await may come between this lookup and the insert below. On one thread that keeps two
    // callers from both missing the entry and downloading twice.
    if (const auto running = underWay.value(key)) {
        co_await AsyncEvent::wait(running->finished);
        co_return running->value.value_or(std::nullopt);
    }
    const auto shared = QSharedPointer<SharedResult<std::optional<QByteArray>>>::create();
    underWay.insert(key, shared);
    const std::optional<DownloadedAudio> audio = co_await downloadAudioOf(key);
    // Stored before the entry leaves the table, so a later caller finds either the running save or
    // the cached file. A failed write does not change the result: the bytes are still returned.
    if (audio)
        co_await putFile(key, audio->bytes, audio->mimeType);
    // The value must be in place before the event is set, because waiters read it when they
    // resume. They hold their own pointer to the shared result, so removing the entry does not
    // free it under them. After a failure the removal lets the next call try again.
    shared->value = audio ? std::optional<QByteArray>(audio->bytes) : std::nullopt;
    underWay.remove(key);
    shared->finished->set();
    const std::optional<QByteArray> own = *shared->value;
    co_return own;
}

QCoro::Task<void> MediaCachingService::putFile(QString address, QByteArray bytes, QString mimeType)
{
    // A failed write keeps nothing; the next save downloads again.
    cacheManagerInstance().put(address, bytes, storedExtension(address, bytes, mimeType),
                               entryValiditySeconds * 1000);
    // Makes this function a coroutine, though it never suspends: the write is done by the time the
    // task is handed back.
    co_return;
}

// Takes the address as it is, without the media path step of downloadAudioOf, so it must be a full
// http or https address. Nothing is cached.
QCoro::Task<std::optional<QByteArray>> MediaCachingService::downloadNonHLSAudio(QString address)
{
    co_return co_await downloadAudioBufferFromAudioUrl(downloadRetries, address);
}

QCoro::Task<std::optional<QByteArray>> MediaCachingService::downloadAudioBufferFromAudioUrl(int retries,
                                                                                          QString address)
{
    const std::optional<DownloadedAudio> audio = co_await fetchAudio(retries, address, std::nullopt);
    if (!audio)
        co_return std::nullopt;
    co_return audio->bytes;
}

// One try only, unlike fetchAudio. The status is not looked at beyond mediaGet's error check; the
// parser decides whether the text is a playlist.
QCoro::Task<std::optional<QString>> MediaCachingService::fetchHLSMasterPlaylistDataOrMediaPlaylistData(QString address)
{
    const MediaFetchReply reply = co_await mediaGet(address, std::nullopt);
    if (reply.failed || !isPlaylistContentType(reply.mimeType))
        co_return std::nullopt;
    co_return QString::fromUtf8(reply.body);
}

QCoro::Task<std::optional<QList<std::optional<QString>>>>
MediaCachingService::getMediaPlaylistUrlsFromHLSMasterPlaylist(QString address)
{
    const std::optional<HlsMasterPlaylist> master = co_await fetchMasterPlaylist(address);
    if (!master)
        co_return std::nullopt;
    co_return master->mediaPlaylistUrls();
}

QCoro::Task<std::optional<QList<HlsSegment>>> MediaCachingService::getAudioSegmentsFromHLSMediaPlaylist(QString address)
{
    const std::optional<QString> text = co_await fetchHLSMasterPlaylistDataOrMediaPlaylistData(address);
    if (!text)
        co_return std::nullopt;
    const std::optional<HlsMediaPlaylist> media = HlsPlaylistParser::parseMedia(*text, address);
    // Encrypted segments joined as they are would not play.
    if (!media || media->isEncrypted())
        co_return std::nullopt;
    co_return media->segments;
}

// The address must lead to a master playlist, since parseMaster gives none for a media playlist's
// text. Encryption is checked here for the session keys and again for the keys of the chosen media
// playlist.
QCoro::Task<std::optional<QByteArray>> MediaCachingService::downloadHLSAudio(QString address)
{
    const std::optional<HlsMasterPlaylist> master = co_await fetchMasterPlaylist(address);
    if (!master || master->isEncrypted())
        co_return std::nullopt;
    // The audio of the stream: an audio rendition, else a variant.
    const std::optional<QString> mediaPlaylist = master->audioPlaylistUrl();
    if (!mediaPlaylist)
        co_return std::nullopt;
    std::optional<QList<HlsSegment>> segments = co_await getAudioSegmentsFromHLSMediaPlaylist(*mediaPlaylist);
    co_return co_await downloadAudioBufferFromAudioSegments(std::move(segments), *mediaPlaylist);
}

QCoro::Task<std::optional<QByteArray>>
MediaCachingService::downloadAudioBufferFromAudioSegments(std::optional<QList<HlsSegment>> segments,
                                                          QString mediaPlaylistAddress)
{
    if (!segments || segments->isEmpty())
        co_return std::nullopt;
    QList<QByteArray> parts;
    qint64 total = 0;
    // Compared with the last section only. Segments using A, A, B are joined as A, first, second,
    // B, third; a return to A would append A again, as the decoder needs it after B.
    std::optional<HlsInitSection> lastInit;
    for (const HlsSegment &segment : std::as_const(*segments)) {
        // One segment without an address ends the whole download: a song with a hole is not kept.
        if (!segment.uri)
            co_return std::nullopt;
        // fMP4 segments cannot be decoded without their initialisation section.
        if (segment.initSection && segment.initSection != lastInit) {
            const std::optional<DownloadedAudio> init = co_await fetchAudio(
                downloadRetries, HlsPlaylistParser::resolve(mediaPlaylistAddress, segment.initSection->uri),
                segment.initSection->byteRange);
            if (!init)
                co_return std::nullopt;
            parts.append(init->bytes);
            total += init->bytes.size();
            lastInit = segment.initSection;
        }
        // Segments are fetched strictly in turn, so a song uses at most one slot at a time and
        // `parts` is in playing order. Resolving leaves an address that is already absolute
        // pointing to the same place.
        const std::optional<DownloadedAudio> audio = co_await fetchAudio(
            downloadRetries, HlsPlaylistParser::resolve(mediaPlaylistAddress, *segment.uri), segment.byteRange);
        if (!audio)
            co_return std::nullopt;
        parts.append(audio->bytes);
        total += audio->bytes.size();
    }
    QByteArray joined;
    joined.reserve(total);
    for (const QByteArray &part : std::as_const(parts))
        joined.append(part);
    co_return joined;
}

int MediaCachingService::activeDownloadsForTesting()
{
    return mediaDownloadSlots().held();
}

int MediaCachingService::waitingDownloadsForTesting()
{
    return mediaDownloadSlots().waiting();
}
