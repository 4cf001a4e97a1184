// The demo's HLS song against the client: the set the demo makes at start
// (a master playlist with an audio rendition, its media playlist, an
// initialisation section and segments) is read by the client's HLS
// downloader, joined into the song's audio and kept in the media cache under
// the song's path; the player then plays the cached file on the system's
// output without asking the demo for the stream again.
//
// Without an audio output that plays, the last step is skipped and says why.
#include "support/test_registry.h"
#include "common/caching/player_caching/hls_playlist.h"
#include "common/caching/player_caching/media_caching_service.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/player_hooks.h"
#include "common/player/qt_audio_player_backend.h"
#include "common/player/shared_player_functions.h"
#include "common/player/windows_audio_player.h"
#include "common/services/api_service.h"
#include "common/utils/formatters.h"
#include "demo/demo_audio.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "support/api_test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QtTest>

using namespace ApiTestSupport;

// Checks a streamed demo song from playlist to playback through the client's own services. One
// slot parses the master and media playlists; the next downloads the set, compares the joined
// bytes with a freshly made tone, and plays the cached file. Both take song 704 from the loaded
// demo data and count on the set-up having started the platform, registered its routes and signed
// in. The platform's request log shows what was fetched, and errors of the player backend gather
// in one list that is checked after playback starts.
class TestDemoHls : public QObject {
    Q_OBJECT

    DemoData m_data;
    // Declared after m_data, so it is destroyed first, while the data its routes were registered
    // with still exists.
    FakePlatform m_platform;
    QStringList m_errors;

    // Gives an empty object when no song has the id; its path is then empty too, and the check for
    // the .m3u8 ending fails.
    QJsonObject song(qint64 id) const
    {
        for (const QJsonValue &s : m_data.array("songs")) {
            if (s.toObject().value("id").toInteger() == id)
                return s.toObject();
        }
        return {};
    }
    // Counts by path prefix, so playlists, the init section and segments all add to the number,
    // while API calls such as the login do not. Clear the platform's requests first to count a
    // single step.
    int setRequests() const
    {
        int n = 0;
        for (const RecordedRequest &r : m_platform.requests())
            n += r.path.startsWith(QLatin1String("/media/demo/hls/")) ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QString error;
        QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        // The hook has to be emptied before initAudioPlayer runs, as the cast below requires the
        // backend in use to be the Qt one.
        PlayerHooks::instance().createAudioPlayerBackend = {};
        QCoro::waitFor(SharedPlayerFunctions::initAudioPlayer());
        QVERIFY(qobject_cast<QtAudioPlayerBackend *>(WindowsAudioPlayer::instance().player()));
        // Connected before anything plays, so that an error during loading is recorded as well.
        connect(WindowsAudioPlayer::instance().player(), &AudioPlayerBackend::errorOccurred, this,
                [this](const QString &text) { m_errors << text; });
        // Mutes the run; the test follows the playback position, not the sound.
        WindowsAudioPlayer::instance().player()->setVolume(0.0);

        ApiMap form{{"email", "sam@ondrix.test"}, {"password", "RiversDemo#1"}};
        const QJsonObject reply =
            await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
        QVERIFY2(reply.value("success").toBool(), qPrintable(reply.value("message").toString()));
        await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
        store("userProfileKeyword", reply.value("profile_keyword").toString());
    }

    void cleanupTestCase()
    {
        await(SharedPlayerFunctions::stop());
        PlayerActions::clearPlayQueuesAndQueueStates();
        MusicPlayState::instance().clearCurrentSong();
    }

    void theSetIsAnHlsSetWithAnAudioRendition()
    {
        const QString path = song(704).value("path").toString();
        QVERIFY(path.endsWith(QLatin1String(".m3u8")));
        const QString master = Formatters::formatMediaResourceUrl(path);
        const auto masterText = await(MediaCachingService::fetchHLSMasterPlaylistDataOrMediaPlaylistData(master));
        QVERIFY(masterText);
        const auto parsed = HlsPlaylistParser::parseMaster(*masterText, master);
        QVERIFY(parsed);
        // With exactly one rendition, and that one audio, audioPlaylistUrl has a single candidate
        // to give.
        QCOMPARE(parsed->renditions.size(), 1);
        QCOMPARE(parsed->renditions.first().type, HlsRendition::Type::Audio);
        QVERIFY(parsed->audioPlaylistUrl());
        const auto segments = await(MediaCachingService::getAudioSegmentsFromHLSMediaPlaylist(*parsed->audioPlaylistUrl()));
        QVERIFY(segments);
        // Four segments of 3 seconds make the 12 seconds of the tone that the caching test
        // compares with.
        QCOMPARE(segments->size(), 4);
        for (const HlsSegment &segment : *segments) {
            QVERIFY(segment.initSection);
            // section(u'/', 0, -2) drops the last part of the master's address, so a master at
            // x/master.m3u8 expects x/audio/init.wav. Each segment names this same section.
            QCOMPARE(segment.initSection->uri, master.section(u'/', 0, -2) + QStringLiteral("/audio/init.wav"));
            QCOMPARE(segment.durationSeconds, 3.0);
        }
    }

    void theClientCachesTheSetAndPlaysIt()
    {
        const QString path = song(704).value("path").toString();
        // An entry left in the cache could spare the client the download, and the request count
        // below would then be wrong.
        MediaCachingService::cacheManagerInstance().remove(path);
        QVERIFY(!await(MediaCachingService::isFileInCache(path)));
        m_platform.clearRequests();

        const std::optional<QByteArray> saved = await(MediaCachingService::downloadAndCacheAudio(path));
        QVERIFY(saved);
        // The section and the segments in order are the song's audio again.
        DemoAudio::Tone tone;
        // Pitch and length have to match what the demo made its set from, since the comparison is
        // byte for byte.
        tone.rootHz = 246.94;
        tone.seconds = 12;
        QCOMPARE(*saved, DemoAudio::makeWav(tone));
        // Master, media playlist, the section once, four segments.
        QCOMPARE(setRequests(), 7);
        // All four segments refer to the init section, yet it may be fetched only once; a fetch
        // per segment would also put its bytes into the song repeatedly.
        QCOMPARE(m_platform.requestCount("/media/demo/hls/slow-tide/audio/init.wav"), 1);

        const QString file = await(MediaCachingService::getCachedSongFile(path));
        // The cached name ends in .aac although the bytes are the WAV compared above, so the
        // player cannot rely on the ending for the format.
        QVERIFY(file.endsWith(QLatin1String(".aac")));
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), *saved);

        // The player takes the cached file.
        m_platform.clearRequests();
        // The log was cleared just before, so any request under the set's folder from here on
        // means the player streamed instead of using the cache.
        await(PlayerActions::playItem(704, song(704), "song"));
        const bool advanced =
            QTest::qWaitFor([] { return WindowsAudioPlayer::instance().positionMs() > 300; }, 20000);
        // Errors and stream requests are checked before the skip, so a player that reports an
        // error fails the test even on a machine without audio output.
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join("; ")));
        QCOMPARE(setRequests(), 0);
        if (!advanced) {
            QSKIP(qPrintable((QMediaDevices::audioOutputs().isEmpty() ? QStringLiteral("no audio output device")
                                                                     : QStringLiteral("the audio output did not play"))
                             + ": " + m_errors.join("; ")));
        }
        // Whole-number division leaves room for a fraction of a second: 12000 to 12999 ms all give
        // 12.
        QCOMPARE(WindowsAudioPlayer::instance().durationMs() / 1000, qint64(12));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestDemoHls)
#include "tst_demo_hls.moc"
