// The media cache against the local platform: plain and HLS songs are
// downloaded, joined and kept under their address in the per-user cache
// folder; what cannot be played as it is (encrypted, not media, incomplete)
// is never kept; the index survives a restart and keeps to its size and age.

#include "support/test_registry.h"
#include "common/caching/player_caching/media_caching_service.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtEndian>
#include <QTemporaryFile>
#include <QtTest>

#include <cmath>

namespace {

// A real PCM WAV file: `seconds` of a 440 Hz tone, 8 kHz mono 16-bit.
QByteArray makeWav(double seconds)
{
    const int rate = 8000;
    // The count is cut to a whole number. makeWav(1.0) gives 8000 samples, so 16000 bytes of sound
    // and, with the header, a file of 16044 bytes; the HLS tests cut it at fixed places and need
    // it longer than 4044.
    const int samples = int(seconds * rate);
    // Two bytes per sample. The memory can start uninitialised because the loop below writes each
    // pair.
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        // The peak of 12000 stays well inside the range of a qint16, so the conversion cannot
        // overflow.
        const qint16 v = qint16(12000 * std::sin(2 * M_PI * 440.0 * i / rate));
        qToLittleEndian(v, pcm.data() + 2 * i);
    }
    // The header comes to 44 bytes: 12 for RIFF, size and WAVE, 24 for the format chunk and 8 in
    // front of the samples. The HLS tests use that 44 as the length of the initialisation section.
    QByteArray wav("RIFF");
    auto u32 = [&](quint32 x) { char b[4]; qToLittleEndian(x, b); wav.append(b, 4); };
    auto u16 = [&](quint16 x) { char b[2]; qToLittleEndian(x, b); wav.append(b, 2); };
    // A RIFF size counts what follows the size field itself: the 36 remaining header bytes and the
    // samples, 16036 for one second.
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    // The format chunk in the order WAV lays down: chunk size, PCM, one channel, sample rate,
    // bytes per second, bytes per sample frame, bits per sample. A change of rate or width has to
    // keep these in step.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    wav.append("data");
    u32(pcm.size());
    return wav + pcm;
}

// A file that cannot be opened reads as empty, so a comparison with the expected bytes fails
// instead of the helper.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ScriptedReply audio(const QByteArray &bytes, const QByteArray &type = "audio/wav")
{
    return ScriptedReply::text(bytes, 200, type);
}

// Playlists need their own content type here, since the service also judges a reply by its type,
// as nonMediaRepliesAreRefused() shows.
ScriptedReply playlist(const QByteArray &text)
{
    return ScriptedReply::text(text, 200, "application/vnd.apple.mpegurl");
}

// Runs the event loop until the coroutine has finished and hands back its result, so a test can
// call the asynchronous service in a straight line.
template<typename T>
T run(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}

// This is a reference to the store the service itself works on, so a reload or a count made here
// acts on the same entries.
FileCacheStore &store()
{
    return MediaCachingService::cacheManagerInstance();
}

// The files and the index go first and the reload comes last, so that the store's memory is
// rebuilt from the emptied disk. The other way round it would still hold the old entries.
void clearCache()
{
    QDir(store().folder()).removeRecursively();
    QFile::remove(store().indexPath());
    store().reloadForTesting();
}

// Rewrites the stored index, as another run (or time) would have left it.
void editIndex(const std::function<void(QJsonObject &)> &edit)
{
    // Changes still in memory have to reach the file first, because the reload at the end takes
    // the edited file as the whole truth.
    store().flush();
    QFile index(store().indexPath());
    // In a helper, a failing QVERIFY marks the test as failed but returns from the helper alone;
    // the calling slot goes on.
    QVERIFY(index.open(QIODevice::ReadOnly));
    QJsonArray entries = QJsonDocument::fromJson(index.readAll()).array();
    index.close();
    // toObject() gives a copy, so the edited object has to be assigned back through the reference
    // to change the array.
    for (QJsonValueRef v : entries) {
        QJsonObject o = v.toObject();
        edit(o);
        v = o;
    }
    // The old text has to go entirely: a shorter index written over a longer one would leave a
    // tail that breaks the JSON.
    QVERIFY(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
    index.write(QJsonDocument(entries).toJson());
    index.close();
    store().reloadForTesting();
}

// The 64-bit type matters for the products below: 91 days are 7862400000 ms, more than a 32-bit
// int can hold.
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

} // namespace

// The tests share one fake platform and the process-wide cache, and init() resets both. A test
// scripts its routes, calls the static functions of the service, then checks three things: the
// returned bytes, the requests the platform recorded, and what the store and its folder hold. An
// empty result alone can mean a refusal, a failure or a song already saved, which is why the
// request counts matter.
class TestMediaCachingService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test slots, which could not reach a platform that
        // has not started.
        QVERIFY(ApiTestSupport::startPlatform(m_platform));
        // A session exists: the downloads must still go without it.
        ApiTestSupport::storeTokens(ApiTestSupport::validJwt(), ApiTestSupport::validJwt());
        // One second of sound, 16044 bytes. The tests share it and compare against it, so none of
        // them may change it.
        m_wav = makeWav(1.0);
    }
    // Qt Test calls this before each slot and before each data row, so the request and entry
    // counts in the tests start from zero.
    void init()
    {
        clearCache();
        m_platform.clearRoutes();
        m_platform.clearRequests();
    }
    // init() clears before a test and not after it, so the files of the last one have to be
    // removed here.
    void cleanupTestCase() { clearCache(); }

    // ---- plain files ----

    void plainFileIsKeptWithItsExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("suffix");
        // The body is the WAV file in each row, so the suffix mp3 here shows that the address's
        // extension goes before what the bytes say. The content type is wrapped in QByteArray
        // because a bare literal would be stored as a QString and not match its column.
        QTest::newRow("mp3 address") << "/media/song.mp3" << "" << QByteArray("audio/mpeg") << "mp3";
        QTest::newRow("upper-case extension") << "/media/Loud.WAV" << "" << QByteArray("audio/wav") << "wav";
        // The path ends in a bare number, so the name comes from the reply: audio/mp4 gives m4a.
        QTest::newRow("no extension: from the reply's type") << "/media/songs/41" << "" << QByteArray("audio/mp4")
                                                           << "m4a";
        // Neither the path nor the type says what this is, which leaves the RIFF and WAVE marks at
        // the start of the bytes.
        QTest::newRow("no extension, generic type: from the bytes") << "/media/songs/42" << ""
                                                                    << QByteArray("application/octet-stream") << "wav";
        // The extension of the address text runs into the query, so this is
        // not a playlist: it is fetched whole, named by its type.
        QTest::newRow("playlist name with a query") << "/media/master.m3u8" << "?sig=1" << QByteArray("audio/mpeg")
                                                    << "mp3";
    }
    void plainFileIsKeptWithItsExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, suffix);
        m_platform.on("GET", path, audio(m_wav, contentType));
        const QString address = m_platform.origin() + path + query;

        // Checked before the download, so that the same question answered with yes further down is
        // owed to this save.
        QVERIFY(!run(MediaCachingService::isFileInCache(address)));
        const std::optional<QByteArray> bytes = run(MediaCachingService::downloadAndCacheAudio(address));
        QCOMPARE(bytes, std::optional<QByteArray>(m_wav));

        const QString file = run(MediaCachingService::getCachedSongFile(address));
        QVERIFY(file.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/ondrix-cache/"));
        QCOMPARE(QFileInfo(file).suffix(), suffix);
        QCOMPARE(readFile(file), m_wav);
        QVERIFY(run(MediaCachingService::isFileInCache(address)));

        const RecordedRequest request = m_platform.lastRequest(path);
        // initTestCase() stored session tokens, so a client that adds them by habit would be
        // caught here: the address of a song may belong to another host, which must not receive
        // them.
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(!request.hasQuery("is_mobile_app"));

        // A second save of a saved song does nothing.
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(address)), std::optional<QByteArray>());
        // The second save returned an empty optional, which a failed download gives too. The count
        // is what shows that no second fetch was made.
        QCOMPARE(m_platform.requestCount(path), 1);
    }

    // A song's platform-relative path is fetched from the platform origin
    // and kept under the path itself, which the player asks for.
    void platformRelativePathIsSavedFromTheOrigin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("leading slash") << "/media/song42.wav";
        QTest::newRow("no leading slash") << "media/song42.wav";
    }
    void platformRelativePathIsSavedFromTheOrigin()
    {
        QFETCH(QString, path);
        // One route serves both rows, so "media/song42.wav" has to be joined to the origin with a
        // slash put in between.
        m_platform.on("GET", "/media/song42.wav", audio(m_wav));
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(path)), std::optional<QByteArray>(m_wav));
        QCOMPARE(m_platform.requestCount("/media/song42.wav"), 1);
        // The lookup uses the path exactly as it was given to the save, not the full address it
        // was fetched from.
        QVERIFY(run(MediaCachingService::isFileInCache(path)));
        const QString file = run(MediaCachingService::getCachedSongFile(path));
        QCOMPARE(QFileInfo(file).suffix(), QStringLiteral("wav"));
        QCOMPARE(readFile(file), m_wav);
    }

    void savesOfOneSongAtOnceShareOneDownload()
    {
        // The delay keeps the first download open while the second save begins; with an instant
        // answer the second might just find the finished file.
        m_platform.on("GET", "/media/shared.wav", audio(m_wav).withDelay(100));
        const QString address = m_platform.origin() + "/media/shared.wav";
        int done = 0;
        std::optional<QByteArray> a, b;
        // The coroutine reaches address and done through the lambda object, so save and both
        // variables have to outlive the two tasks. They do, as long as the slot waits for both.
        auto save = [&](std::optional<QByteArray> *out) -> QCoro::Task<void> {
            *out = co_await MediaCachingService::downloadAndCacheAudio(address);
            ++done;
        };
        // A QCoro task starts running at the call, up to its first wait, so both saves are under
        // way before the event loop turns.
        auto first = save(&a);
        auto second = save(&b);
        QTRY_COMPARE(done, 2);
        QCOMPARE(a, std::optional<QByteArray>(m_wav));
        // The save that joined gets the bytes as well, unlike a save made after the file is
        // already kept, which gets nothing.
        QCOMPARE(b, a);
        QCOMPARE(m_platform.requestCount("/media/shared.wav"), 1);
        QCOMPARE(store().count(), 1);
    }

    // ---- retries: only fetches of audio and segments, only on a status other than 200 ----

    void retriesOnlyWhereDue_data()
    {
        QTest::addColumn<QString>("address");        // what is saved
        QTest::addColumn<QString>("failingPath");    // the route that keeps failing
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expectedRequests");
        // Six requests are the first try and five more. A 204 is a success status without the
        // expected 200, and that is what gets repeated.
        QTest::newRow("audio answering 204") << "/r/song.mp3" << "/r/song.mp3" << 204 << 6;
        QTest::newRow("segment answering 204") << "/r/hls/master.m3u8" << "/r/hls/a/seg2.aac" << 204 << 6;
        // An error status such as 404, or the 500 below, ends the save at the first answer.
        QTest::newRow("audio not found: no retry") << "/r/song.mp3" << "/r/song.mp3" << 404 << 1;
        QTest::newRow("segment failing: no retry") << "/r/hls/master.m3u8" << "/r/hls/a/seg2.aac" << 500 << 1;
        // The same 204 that is repeated for a segment is final for a playlist.
        QTest::newRow("playlist answering 204: no retry") << "/r/hls/master.m3u8" << "/r/hls/a/index.m3u8" << 204
                                                          << 1;
    }
    void retriesOnlyWhereDue()
    {
        QFETCH(QString, address);
        QFETCH(QString, failingPath);
        QFETCH(int, status);
        QFETCH(int, expectedRequests);
        m_platform.on("GET", "/r/hls/master.m3u8",
                      playlist("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.2\"\na/index.m3u8\n"));
        m_platform.on("GET", "/r/hls/a/index.m3u8",
                      playlist("#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\nseg1.aac\n#EXTINF:4,\nseg2.aac\n"
                               "#EXT-X-ENDLIST\n"));
        // The first segment succeeds, so the segment rows fail with part of the song already
        // fetched; that part must not be kept.
        m_platform.on("GET", "/r/hls/a/seg1.aac", audio("one", "audio/aac"));
        // Registered last, because in the playlist row it has the path of a route above and has to
        // take its place.
        m_platform.on("GET", failingPath, ScriptedReply::text({}, status, {}));

        const QString url = m_platform.origin() + address;
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(url)), std::optional<QByteArray>());
        QCOMPARE(m_platform.requestCount(failingPath), expectedRequests);
        QVERIFY(!run(MediaCachingService::isFileInCache(url)));
        QCOMPARE(store().count(), 0);
    }

    void retryThatSucceedsIsKept()
    {
        m_platform.onSequence("GET", "/r/late.wav", {ScriptedReply::text({}, 204, {}), audio(m_wav)});
        const QString url = m_platform.origin() + "/r/late.wav";
        // The first argument is the number of retries left. The 204 uses one of the five and the
        // next answer is the song, which makes the two requests checked below.
        QCOMPARE(run(MediaCachingService::downloadAudioBufferFromAudioUrl(5, url)), std::optional<QByteArray>(m_wav));
        QCOMPARE(m_platform.requestCount("/r/late.wav"), 2);
        // With no retries left the first answer is final.
        m_platform.onSequence("GET", "/r/late.wav", {ScriptedReply::text({}, 204, {}), audio(m_wav)});
        // The sequence holds a good second answer, but with 0 retries it is not asked for.
        QCOMPARE(run(MediaCachingService::downloadAudioBufferFromAudioUrl(0, url)), std::optional<QByteArray>());
    }

    // ---- HLS ----

    void hlsTakesTheAudioRendition()
    {
        // Two video variants that play an audio group; the audio comes from the rendition.
        m_platform.on("GET", "/hls/song/master.m3u8",
                      playlist("#EXTM3U\n"
                               "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Main\",DEFAULT=YES,URI=\"audio/index.m3u8\"\n"
                               "#EXT-X-STREAM-INF:BANDWIDTH=800000,CODECS=\"avc1.4d401e,mp4a.40.2\",AUDIO=\"aud\"\n"
                               "video/low.m3u8\n"
                               "#EXT-X-STREAM-INF:BANDWIDTH=2400000,CODECS=\"avc1.4d401f,mp4a.40.2\",AUDIO=\"aud\"\n"
                               "video/high.m3u8\n"));
        // fMP4 audio: the initialisation section (here the WAV header) and
        // the segments (its samples) rebuild the file byte for byte.
        const QByteArray header = m_wav.left(44);
        // The cut is 44 + 4000 + 12000 = 16044 bytes, so the three parts joined in order are the
        // file again, with no byte missing or doubled.
        const QByteArray first = m_wav.mid(44, 4000);
        const QByteArray second = m_wav.mid(4044);
        // These names are relative to the audio playlist, not to the master: parts/seg2.m4s lies
        // under /hls/song/audio/. The one EXT-X-MAP holds for both segments.
        m_platform.on("GET", "/hls/song/audio/index.m3u8",
                      playlist("#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-TARGETDURATION:1\n"
                               "#EXT-X-MAP:URI=\"init.mp4\"\n"
                               "#EXTINF:0.25,\nseg1.m4s\n#EXTINF:0.75,\nparts/seg2.m4s\n#EXT-X-ENDLIST\n"));
        m_platform.on("GET", "/hls/song/audio/init.mp4", audio(header, "audio/mp4"));
        m_platform.on("GET", "/hls/song/audio/seg1.m4s", audio(first, "audio/mp4"));
        m_platform.on("GET", "/hls/song/audio/parts/seg2.m4s", audio(second, "video/iso.segment"));

        const QString url = m_platform.origin() + "/hls/song/master.m3u8";
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(url)), std::optional<QByteArray>(m_wav));
        const QString file = run(MediaCachingService::getCachedSongFile(url));
        // The joined file is named aac, although the address ends in m3u8 and the segments arrive
        // as MP4 types.
        QCOMPARE(QFileInfo(file).suffix(), QStringLiteral("aac"));
        QCOMPARE(readFile(file), m_wav);
        // Two segments share the initialisation section, yet it is fetched once and written once
        // at the front. A second copy before seg2 would break the byte comparison above.
        QCOMPARE(m_platform.requestCount("/hls/song/audio/init.mp4"), 1);
        // The video playlists have no route either, so picking a variant in place of the rendition
        // would fail the save as well.
        QCOMPARE(m_platform.requestCount("/hls/song/video/low.m3u8"), 0);
        QCOMPARE(m_platform.requestCount("/hls/song/video/high.m3u8"), 0);
        for (const RecordedRequest &r : m_platform.requests())
            QVERIFY2(!r.hasHeader("Authorization"), qPrintable(r.path));

        // The master's list of media playlists: variants, then renditions.
        const auto urls = run(MediaCachingService::getMediaPlaylistUrlsFromHLSMasterPlaylist(url));
        QVERIFY(urls);
        const QString base = m_platform.origin() + "/hls/song/";
        QCOMPARE(*urls, (QList<std::optional<QString>>{base + "video/low.m3u8", base + "video/high.m3u8",
                                                       base + "audio/index.m3u8"}));
    }

    void hlsWithoutRenditionTakesTheAudioVariant()
    {
        // The variant with the highest bandwidth carries video and points to a host that cannot be
        // reached, so choosing it would fail. Of the two audio-only ones, 128000 wins over 64000,
        // although it is listed later.
        m_platform.on("GET", "/hls/v/master.m3u8",
                      playlist("#EXTM3U\n"
                               "#EXT-X-STREAM-INF:BANDWIDTH=1500000,CODECS=\"avc1.64001f,mp4a.40.2\"\n"
                               "https://elsewhere.invalid/video.m3u8\n"
                               "#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.5\"\n"
                               "/hls/v/64k/index.m3u8\n"
                               "#EXT-X-STREAM-INF:BANDWIDTH=128000,CODECS=\"mp4a.40.2\"\n"
                               "128k/index.m3u8\n"));
        // Segments resolved against the media playlist: the name replaces the playlist's.
        m_platform.on("GET", "/hls/v/128k/index.m3u8",
                      playlist("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nseg1.aac\n#EXTINF:1,\n"
                               "../shared/seg2.aac\n#EXT-X-ENDLIST\n"));
        m_platform.on("GET", "/hls/v/128k/seg1.aac", audio("AAC-1", "audio/aac"));
        // From /hls/v/128k/index.m3u8, "../shared/seg2.aac" goes one folder up and gives this
        // path.
        m_platform.on("GET", "/hls/v/shared/seg2.aac", audio("AAC-2", "audio/aac"));

        const QString url = m_platform.origin() + "/hls/v/master.m3u8";
        // The bodies are short texts and not real AAC: the segments are accepted by their content
        // type and joined in playlist order.
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(url)), std::optional<QByteArray>("AAC-1AAC-2"));
        QCOMPARE(m_platform.requestCount("/hls/v/64k/index.m3u8"), 0);
    }

    void segmentNamesResolveAgainstThePlaylist()
    {
        m_platform.on("GET", "/a/b/seg1.aac", audio("S1", "audio/aac"));
        // The playlist has no route at this point, so the fetch fails and the result is an empty
        // optional, not an empty list.
        const auto segments = run(MediaCachingService::getAudioSegmentsFromHLSMediaPlaylist(
            m_platform.origin() + "/a/b/index.m3u8"));
        QVERIFY(!segments); // no such playlist yet

        m_platform.on("GET", "/a/b/index.m3u8", playlist("#EXTM3U\n#EXTINF:1,\nseg1.aac\n#EXT-X-ENDLIST\n"));
        const QString playlistUrl = m_platform.origin() + "/a/b/index.m3u8";
        const auto parsed = run(MediaCachingService::getAudioSegmentsFromHLSMediaPlaylist(playlistUrl));
        QVERIFY(parsed);
        QCOMPARE(parsed->size(), 1);
        // The optional from the parse step is passed on as it is. Its addresses are already
        // absolute, and resolving them against the playlist again must leave them unchanged.
        QCOMPARE(run(MediaCachingService::downloadAudioBufferFromAudioSegments(parsed, playlistUrl)),
                 std::optional<QByteArray>("S1"));
        // Reading the playlist fetches no segment; the one request comes from the download step.
        QCOMPARE(m_platform.requestCount("/a/b/seg1.aac"), 1);

        // An unresolved name is resolved the same way; none and an empty list give nothing.
        HlsSegment relative;
        relative.uri = QStringLiteral("seg1.aac");
        QCOMPARE(run(MediaCachingService::downloadAudioBufferFromAudioSegments(QList<HlsSegment>{relative},
                                                                              playlistUrl)),
                 std::optional<QByteArray>("S1"));
        // This lets a caller hand the result of a failed playlist read straight on without testing
        // it first.
        QCOMPARE(run(MediaCachingService::downloadAudioBufferFromAudioSegments(std::nullopt, playlistUrl)),
                 std::optional<QByteArray>());
        QCOMPARE(run(MediaCachingService::downloadAudioBufferFromAudioSegments(QList<HlsSegment>{}, playlistUrl)),
                 std::optional<QByteArray>());
    }

    void byteRangeSegmentsAreCut()
    {
        // The second range is 16044 - 4044 = 12000 bytes long and has no offset, so it starts
        // where the first one ends, at 44 + 4000 = 4044.
        m_platform.on("GET", "/br/index.m3u8",
                      playlist("#EXTM3U\n#EXT-X-MAP:URI=\"all.mp4\",BYTERANGE=\"44@0\"\n"
                               "#EXTINF:0.5,\n#EXT-X-BYTERANGE:4000@44\nall.mp4\n"
                               "#EXTINF:0.5,\n#EXT-X-BYTERANGE:" + QByteArray::number(m_wav.size() - 4044)
                               + "\nall.mp4\n#EXT-X-ENDLIST\n"));
        // A server that ignores ranges and sends the whole file.
        m_platform.on("GET", "/br/all.mp4", audio(m_wav, "audio/mp4"));
        m_platform.on("GET", "/br/master.m3u8",
                      playlist("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1,CODECS=\"mp4a.40.2\"\nindex.m3u8\n"));
        const QString url = m_platform.origin() + "/br/master.m3u8";
        // The platform answers each of the three requests with the whole file and status 200. The
        // service has to cut each body to its range; joined uncut, the result would be three files
        // long.
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(url)), std::optional<QByteArray>(m_wav));
        const QList<RecordedRequest> fetched = m_platform.requests("/br/all.mp4");
        QCOMPARE(fetched.size(), 3);
        // The end in a Range header is the last byte itself, one less than offset + length: 44@0
        // becomes 0-43, 4000@44 becomes 44-4043, and the last range ends at 16043.
        QCOMPARE(fetched.at(0).header("Range"), QByteArray("bytes=0-43"));
        QCOMPARE(fetched.at(1).header("Range"), QByteArray("bytes=44-4043"));
        QCOMPARE(fetched.at(2).header("Range"), "bytes=4044-" + QByteArray::number(m_wav.size() - 1));
    }

    void unusableStreamsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("master");
        QTest::addColumn<QByteArray>("media");
        QTest::addColumn<QByteArray>("segmentType");
        // This column tells how far a save gets: 0 means the stream was refused on its playlists,
        // 1 that a segment was asked for first.
        QTest::addColumn<int>("segmentRequests");
        const QByteArray master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nindex.m3u8\n";
        const QByteArray media = "#EXTM3U\n#EXTINF:1,\nseg.aac\n#EXT-X-ENDLIST\n";
        QTest::newRow("AES-128 segments")
            << master << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"key.bin\"\n#EXTINF:1,\nseg.aac\n")
            << QByteArray("audio/aac") << 0;
        // The clear segment comes before the key, yet it is not fetched either: the playlist is
        // judged as a whole before the download begins.
        QTest::newRow("SAMPLE-AES after clear segments")
            << master
            << QByteArray("#EXTM3U\n#EXTINF:1,\nseg.aac\n#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"k\"\n#EXTINF:1,\nseg.aac\n")
            << QByteArray("audio/aac") << 0;
        // The media playlist of this row is clear, so the refusal can come from the master alone.
        QTest::newRow("session key in the master")
            << QByteArray("#EXTM3U\n#EXT-X-SESSION-KEY:METHOD=AES-128,URI=\"k\"\n#EXT-X-STREAM-INF:BANDWIDTH=1\n"
                          "index.m3u8\n")
            << media << QByteArray("audio/aac") << 0;
        QTest::newRow("segment answered with a web page") << master << media << QByteArray("text/html") << 1;
        QTest::newRow("segment answered with JSON") << master << media << QByteArray("application/json") << 1;
        QTest::newRow("segment answered with a playlist") << master << media
                                                          << QByteArray("application/vnd.apple.mpegurl") << 1;
        // The text is a valid media playlist, but the address is read as a master, which needs
        // variants.
        QTest::newRow("master is a media playlist") << media << media << QByteArray("audio/aac") << 0;
        // The first segment is complete and gets fetched; the second has no address, and half a
        // song must not be kept as a whole one.
        QTest::newRow("playlist cut off after EXTINF")
            << master << QByteArray("#EXTM3U\n#EXTINF:1,\nseg.aac\n#EXTINF:1,\n") << QByteArray("audio/aac") << 1;
    }
    void unusableStreamsAreRefused()
    {
        QFETCH(QByteArray, master);
        QFETCH(QByteArray, media);
        QFETCH(QByteArray, segmentType);
        QFETCH(int, segmentRequests);
        m_platform.on("GET", "/bad/master.m3u8", playlist(master));
        m_platform.on("GET", "/bad/index.m3u8", playlist(media));
        // The body is the same web page in each row, while the type changes. In the rows that
        // expect 0 requests it is not reached.
        m_platform.on("GET", "/bad/seg.aac", ScriptedReply::text("<html>Sign in</html>", 200, segmentType));
        // The key can be fetched, so the AES-128 row is refused for being encrypted and not for a
        // missing key.
        m_platform.on("GET", "/bad/key.bin", audio("0123456789abcdef", "application/octet-stream"));
        const QString url = m_platform.origin() + "/bad/master.m3u8";
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(url)), std::optional<QByteArray>());
        QCOMPARE(m_platform.requestCount("/bad/seg.aac"), segmentRequests);
        QCOMPARE(store().count(), 0);
        // The count covers the index; this covers the disk, where no partly written file may stay
        // behind.
        QVERIFY(QDir(store().folder()).entryList(QDir::Files).isEmpty());
    }

    void nonMediaRepliesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("contentType");
        // The charset after the type must not hide that this is text/html.
        QTest::newRow("audio address answering a web page") << "/nm/song.mp3" << QByteArray("text/html; charset=utf-8");
        QTest::newRow("audio address answering JSON") << "/nm/song.mp3" << QByteArray("application/json");
        QTest::newRow("playlist answering a web page") << "/nm/master.m3u8" << QByteArray("text/html");
    }
    void nonMediaRepliesAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, contentType);
        // The body is a valid master playlist in all three rows, so just the content type can give
        // a reason to refuse it.
        m_platform.on("GET", path,
                      ScriptedReply::text("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nindex.m3u8\n", 200, contentType));
        // The rest of the stream works, so if the playlist row took the master despite its type,
        // the save would succeed and the test would fail.
        m_platform.on("GET", "/nm/index.m3u8", playlist("#EXTM3U\n#EXTINF:1,\nseg.aac\n#EXT-X-ENDLIST\n"));
        m_platform.on("GET", "/nm/seg.aac", audio("AAC", "audio/aac"));
        const QString url = m_platform.origin() + path;
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(url)), std::optional<QByteArray>());
        // A reply with status 200 and the wrong type is final; it is not repeated like a 204.
        QCOMPARE(m_platform.requestCount(path), 1);
        QCOMPARE(m_platform.requestCount("/nm/index.m3u8"), 0);
        QCOMPARE(store().count(), 0);
    }

    // ---- the index ----

    void indexSurvivesARestart()
    {
        m_platform.on("GET", "/keep/song.wav", audio(m_wav));
        const QString url = m_platform.origin() + "/keep/song.wav";
        QVERIFY(run(MediaCachingService::downloadAndCacheAudio(url)));
        // The path is kept to compare it after the reload: the same address has to lead to the
        // same file.
        const QString file = run(MediaCachingService::getCachedSongFile(url));
        QVERIFY(!file.isEmpty());

        // The index is a JSON file written in one piece: no temporary left beside it.
        QVERIFY(QJsonDocument::fromJson(readFile(store().indexPath())).isArray());
        const QStringList beside = QFileInfo(store().indexPath()).dir().entryList(QDir::Files);
        QCOMPARE(beside, QStringList{QFileInfo(store().indexPath()).fileName()});

        // Drops what the store holds in memory and reads the index from disk, as a new process
        // would.
        store().reloadForTesting();
        QVERIFY(run(MediaCachingService::isFileInCache(url)));
        QCOMPARE(run(MediaCachingService::getCachedSongFile(url)), file);
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(url)), std::optional<QByteArray>());
        // The save after the reload was answered from the index, without a new fetch.
        QCOMPARE(m_platform.requestCount("/keep/song.wav"), 1);

        // Files the index does not know are cleared at the next start.
        const QString stray = store().folder() + "/0123456789abcdef0123456789abcdef.mp3";
        // Opening for writing creates an empty file, which is enough: the store has to go by the
        // index and not by the content.
        QFile f(stray);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        store().reloadForTesting();
        QCOMPARE(store().count(), 1);
        QVERIFY(!QFile::exists(stray));
        QVERIFY(QFile::exists(file));
    }

    // A save killed before its rename leaves a temporary of the index beside
    // it, or of a file in the folder: the next start removes them, and
    // nothing that is not the store's.
    void leftoverTemporariesGoAtTheNextStart()
    {
        m_platform.on("GET", "/left/song.wav", audio(m_wav));
        const QString url = m_platform.origin() + "/left/song.wav";
        QVERIFY(run(MediaCachingService::downloadAndCacheAudio(url)));
        const QString file = run(MediaCachingService::getCachedSongFile(url));
        // The index has to be on disk before the reload, or the song's own entry could be lost and
        // its file cleared as unknown.
        store().flush();
        QStringList leftovers;
        for (const QString &target : {store().indexPath(), file}) {
            // QTemporaryFile adds a dot and six random letters to a name without a placeholder, so
            // the leftovers lie beside their target under names like those of an unfinished save.
            QTemporaryFile partial(target);
            // Otherwise the destructor would delete the file at the end of this loop step, and the
            // check below would pass without the store doing anything.
            partial.setAutoRemove(false);
            QVERIFY(partial.open());
            partial.write("half");
            leftovers << partial.fileName();
        }
        // These names come close to the pattern: the index name with a longer ending, and
        // six-letter endings on names that are not the store's own. A removal by ending alone
        // would take them too.
        const QStringList foreign = {store().indexPath() + ".corrupt", store().folder() + "/notes.txt.AbCdEf",
                                     QFileInfo(store().indexPath()).dir().filePath("other.json.AbCdEf")};
        for (const QString &path : foreign) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        store().reloadForTesting();
        // The clean-up must take the temporaries and leave the finished song and its entry.
        QCOMPARE(store().count(), 1);
        for (const QString &path : leftovers)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString &path : foreign)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(run(MediaCachingService::getCachedSongFile(url)), file);
    }

    void missingFileIsNoEntry()
    {
        m_platform.on("GET", "/gone/song.wav", audio(m_wav));
        const QString url = m_platform.origin() + "/gone/song.wav";
        QVERIFY(run(MediaCachingService::downloadAndCacheAudio(url)));
        const QString file = run(MediaCachingService::getCachedSongFile(url));
        // Removed behind the store's back, as a user or the system may do with a cache folder; the
        // index still lists the song.
        QVERIFY(QFile::remove(file));

        // The entry alone is not enough for a yes: the file has to exist. If it did not matter,
        // the player would be given a path to nothing.
        QVERIFY(!run(MediaCachingService::isFileInCache(url)));
        QCOMPARE(run(MediaCachingService::getCachedSongFile(url)), QString());
        QCOMPARE(run(MediaCachingService::getFileFromCache(url)), std::optional<FileCacheEntry>());
        // No address at all gives the same empty path as an unknown one.
        QCOMPARE(run(MediaCachingService::getCachedSongFile(std::nullopt)), QString());
        // Saving it again downloads it again.
        QCOMPARE(run(MediaCachingService::downloadAndCacheAudio(url)), std::optional<QByteArray>(m_wav));
        QCOMPARE(m_platform.requestCount("/gone/song.wav"), 2);
        QVERIFY(QFile::exists(run(MediaCachingService::getCachedSongFile(url))));
    }

    void leastRecentlyUsedGoBeyondTheLimit()
    {
        const int limit = MediaCachingService::maxCachedFiles;
        auto key = [](int i) { return QStringLiteral("https://cdn.test/songs/%1.mp3").arg(i); };
        // The keys are stored in rising order, so key(0) starts as the least recently used.
        for (int i = 0; i < limit; ++i)
            run(MediaCachingService::putFile(key(i), QByteArray::number(i)));
        // Exactly the limit is allowed; nothing is removed until one more file comes in.
        QCOMPARE(store().count(), limit);
        const QString firstFile = run(MediaCachingService::getCachedSongFile(key(0))); // a use: 1 is now the oldest
        // With false this lookup does not count as a use. If it did, key(2) would be the oldest
        // and key(1) would survive the next step.
        const QString secondFile = store().entry(key(1), false)->filePath;

        run(MediaCachingService::putFile(key(limit), "new"));
        QCOMPARE(store().count(), limit);
        QVERIFY(run(MediaCachingService::isFileInCache(key(0))));
        QVERIFY(!run(MediaCachingService::isFileInCache(key(1))));
        QVERIFY(!QFile::exists(secondFile));
        QVERIFY(QFile::exists(firstFile));
        // The folder holds as many files as the index has entries, so the removed song took its
        // file along.
        QCOMPARE(QDir(store().folder()).entryList(QDir::Files).size(), limit);

        // The order of use is kept across a restart.
        store().flush();
        store().reloadForTesting();
        // key(1) is gone and key(0) was used after the filling, so key(2) is now the oldest. If
        // the reload lost the order of use, another one could go.
        run(MediaCachingService::putFile(key(limit + 1), "newer"));
        QVERIFY(run(MediaCachingService::isFileInCache(key(0))));
        QVERIFY(!run(MediaCachingService::isFileInCache(key(2))));
    }

    void unusedFilesExpire_data()
    {
        QTest::addColumn<qint64>("unusedForMs");
        QTest::addColumn<bool>("kept");
        // The limit lies between the two rows. Both stay about a day away from it, so the time the
        // test itself takes cannot change the outcome.
        QTest::newRow("89 days") << 89 * kDayMs << true;
        QTest::newRow("91 days") << 91 * kDayMs << false;
    }
    void unusedFilesExpire()
    {
        QFETCH(qint64, unusedForMs);
        QFETCH(bool, kept);
        const QString url = QStringLiteral("https://cdn.test/old.mp3");
        run(MediaCachingService::putFile(url, m_wav));
        // The path is read before the edit, because an expired song can no longer be asked for it.
        // This read counts as a use, but the edit then sets the time back.
        const QString file = run(MediaCachingService::getCachedSongFile(url));
        // Validity is the cache's default and does not matter for reads.
        editIndex([&](QJsonObject &o) {
            // JSON numbers are doubles, which hold a time in milliseconds exactly, being far below
            // 2^53.
            o.insert("touched", double(QDateTime::currentMSecsSinceEpoch() - unusedForMs));
            o.insert("validTill", double(QDateTime::currentMSecsSinceEpoch() - kDayMs));
        });
        // editIndex() has reloaded the store by now, and that is where the changed age takes
        // effect; the file has to go together with its entry.
        QCOMPARE(run(MediaCachingService::isFileInCache(url)), kept);
        QCOMPARE(QFile::exists(file), kept);
    }

    // ---- downloads at once ----

    void atMostTenDownloadsAtOnce()
    {
        // Two hosts, so that the client's own limit per host is not what holds them.
        FakePlatform other;
        QVERIFY(other.start());
        FakePlatform *hosts[2] = {&m_platform, &other};
        // A held reply is recorded but not sent until releaseHeld(), so the downloads pile up and
        // can be counted while they are open.
        for (FakePlatform *host : hosts)
            host->onPrefix("GET", "/many/", [this](const RecordedRequest &) { return audio(m_wav).held(); });

        const int songs = 12;
        int done = 0;
        std::vector<QCoro::Task<void>> saves;
        for (int i = 0; i < songs; ++i) {
            // Even numbers go to one host and odd ones to the other, six each. Qt opens at most
            // six connections to a host over HTTP/1.1, so a single host could not show ten at
            // once.
            const QString url = hosts[i % 2]->origin() + QStringLiteral("/many/%1.wav").arg(i);
            // The lambda captures nothing on purpose of lifetime: it is a temporary that is gone
            // after this statement, while its coroutine runs on. Parameters are copied into the
            // coroutine; captures would dangle.
            saves.push_back([](QString address, int *counter) -> QCoro::Task<void> {
                co_await MediaCachingService::downloadAndCacheAudio(address);
                ++*counter;
            }(url, &done));
        }
        QTRY_COMPARE(m_platform.heldCount() + other.heldCount(), MediaCachingService::maxParallelDownloads);
        QCOMPARE(MediaCachingService::activeDownloadsForTesting(), MediaCachingService::maxParallelDownloads);
        // With ten at once, two of the twelve songs wait their turn.
        QCOMPARE(MediaCachingService::waitingDownloadsForTesting(), songs - MediaCachingService::maxParallelDownloads);
        // The waiting saves have sent nothing yet: they wait before the request, not for its
        // answer.
        QCOMPARE(m_platform.requests().size() + other.requests().size(), MediaCachingService::maxParallelDownloads);

        for (FakePlatform *host : hosts) {
            // The routes change before the release, because the waiting saves send their requests
            // as soon as a place is free. Under the old routes they would be held again and the
            // test would time out.
            host->onPrefix("GET", "/many/", [this](const RecordedRequest &) { return audio(m_wav); });
            host->releaseHeld();
        }
        QTRY_COMPARE(done, songs);
        QCOMPARE(store().count(), songs);
        // Each finished download has given its place back; a place kept would lower the limit for
        // the rest of the process.
        QCOMPARE(MediaCachingService::activeDownloadsForTesting(), 0);
    }

private:
    // Started once in initTestCase() and kept for the whole run; init() clears its routes and its
    // recorded requests.
    FakePlatform m_platform;
    QByteArray m_wav;
};

ONDRIX_TEST_GUILESS_MAIN(TestMediaCachingService)
#include "tst_media_caching_service.moc"
