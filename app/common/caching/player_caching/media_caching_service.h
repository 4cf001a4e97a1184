#pragma once
// Songs kept for offline play: the audio of a song's address ("path") is
// downloaded whole, or, for an HLS playlist, its audio segments are joined
// into one file, and kept in the media cache under the address. The audio
// player plays the cached file instead of the stream whenever there is one.
//
// Downloads are plain GETs on the API client's shared web client (its
// cookies, none of the API headers, no authentication), at most
// `maxParallelDownloads` at once. Every failure gives no result and caches
// nothing; nothing is shown or logged. All on the UI thread.

#include "common/caching/file_cache_store.h"
#include "common/caching/player_caching/hls_playlist.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class MediaCachingService {
public:
    MediaCachingService() = delete;

    // Name of the cache: its folder in the per-user cache location and its index.
    static inline const QString mediaCachingKey = QStringLiteral("ondrix-cache");
    // Files not used for this long are removed.
    static constexpr qint64 fileCacheMaxAgeSeconds = 7776000; // 90 days
    static constexpr int maxCachedFiles = 500;
    // Validity given to each entry; reads ignore it, so a file stays usable
    // until the cache removes it.
    static constexpr qint64 entryValiditySeconds = 30LL * 24 * 60 * 60;
    static constexpr int maxParallelDownloads = 10;
    // Retries of a fetch answered with a status other than 200.
    static constexpr int downloadRetries = 5;

    // Created on first use; lives for the process.
    static FileCacheStore &cacheManagerInstance();

    // An entry exists for the address (its file present). Not counted as a use.
    static QCoro::Task<bool> isFileInCache(std::optional<QString> address);
    // The entry of the address; none for no address or no entry. Counted as a use.
    static QCoro::Task<std::optional<FileCacheEntry>> getFileFromCache(std::optional<QString> address);
    // The cached file's path; empty when there is none.
    static QCoro::Task<QString> getCachedSongFile(std::optional<QString> address);

    // Saves the song: awaits downloadAndCacheAudio. Runs on the calling (UI)
    // thread like every other step here.
    static QCoro::Task<void> downloadAndCacheAudioInBackgroundIsolate(QString address);
    // The downloaded audio, now cached; none when it was cached already, for
    // no address and on failure. Saves of one address at once share one download.
    static QCoro::Task<std::optional<QByteArray>> downloadAndCacheAudio(std::optional<QString> address);
    // Stores the bytes under the address: "aac" for an HLS address, else the
    // address's extension, else one from the MIME type (`mimeType`, then
    // the bytes). Errors are ignored.
    static QCoro::Task<void> putFile(QString address, QByteArray bytes, QString mimeType = {});

    static QCoro::Task<std::optional<QByteArray>> downloadNonHLSAudio(QString address);
    // A status other than 200 is retried at once while `retries` is above 0;
    // transport errors, error statuses and a reply that is not media give none.
    static QCoro::Task<std::optional<QByteArray>> downloadAudioBufferFromAudioUrl(int retries, QString address);

    static QCoro::Task<std::optional<QByteArray>> downloadHLSAudio(QString address);
    static QCoro::Task<std::optional<QString>> fetchHLSMasterPlaylistDataOrMediaPlaylistData(QString address);
    static QCoro::Task<std::optional<QList<std::optional<QString>>>>
    getMediaPlaylistUrlsFromHLSMasterPlaylist(QString address);
    // None for an encrypted playlist as for one that cannot be read.
    static QCoro::Task<std::optional<QList<HlsSegment>>> getAudioSegmentsFromHLSMediaPlaylist(QString address);
    // The segments joined in order, each initialisation section (EXT-X-MAP)
    // before the first segment that uses it; none when any part fails.
    static QCoro::Task<std::optional<QByteArray>>
    downloadAudioBufferFromAudioSegments(std::optional<QList<HlsSegment>> segments, QString mediaPlaylistAddress);

    // The extension rule of putFile, without its MIME step: the address's
    // extension from the last dot of its last segment, query text included.
    static QString addressExtension(const QString &address);

    // Fetches under way and waiting for their turn.
    static int activeDownloadsForTesting();
    static int waitingDownloadsForTesting();
};
