// The download button of a playlist over the local platform and the media
// cache: its states (idle, downloading by half steps, partly stored, all
// downloaded), its toasts, and one run at a time.

#include "support/test_registry.h"
#include "support/library_test_support.h"

#include "common/caching/player_caching/media_caching_service.h"
#include "components/shared/music/entity_songs_download_button_model.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;

// Runs the button model against a fake server and reads the outcome from three places: the model's
// own state, the toasts recorded, and the requests the server logged. The server and the toast
// recorder are set up once and shared, while init() resets session, catalogue, cache and toasts
// before each case or data row. Cases change the catalogue or reply shape first, then build a
// model with button(), tap it, and poll with the QTRY macros, because requests and downloads
// finish through the event loop.
class EntitySongsDownloadButtonTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    LibraryPlatform m_library;
    std::unique_ptr<ToastRecorder> m_toasts;

    // A button of playlist 601 ("Road trip", songs 1001 to 1005), started.
    std::unique_ptr<EntitySongsDownloadButtonModel> button(qint64 playlistId = 601)
    {
        // Type, id and listing are in place before init(), so the model starts with a known
        // entity. The last case covers the other order, where the id arrives after init().
        auto model = std::make_unique<EntitySongsDownloadButtonModel>();
        model->setEntityType("playlist");
        model->setEntityId(playlistId);
        model->setEntityJSON(m_library.catalogue().playlistListing(playlistId, LibraryPlatform::kLenaKeyword));
        model->init(nullptr);
        return model;
    }

    // Builds the address that the cache is asked about and cleared by, for example the origin plus
    // "/media/library/audio/1004.mp3". It needs a started platform, since the origin comes from
    // there.
    QString audio(qint64 songId) const
    {
        return m_platform.origin() + QStringLiteral("/media/library/audio/%1.mp3").arg(songId);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<ToastRecorder>();
    }

    void init()
    {
        // The catalogue is reset before it is installed, so edits such as a shortened song list or
        // unavailable audio don't reach the next case. Toasts are cleared last, which drops
        // anything raised during this set-up.
        resetSession(m_platform);
        m_library.reset();
        m_library.install(m_platform);
        signInAs(LibraryPlatform::kLena);
        // Nothing of an earlier case stays in the media cache.
        for (qint64 id : m_library.catalogue().songs.keys())
            MediaCachingService::cacheManagerInstance().remove(audio(id));
        m_toasts->clear();
    }

    void downloadsEverySongInHalfSteps()
    {
        // Three songs: the ring reads 1/6, 1/3, 1/2 ... 1.
        m_library.catalogue().playlists[601].insert("song_ids", QJsonArray{1001, 1002, 1003});
        auto model = button();
        QTRY_COMPARE(m_platform.requestCount("/api/v1/music/player/playable-playlist-songs"), 1);
        QVERIFY(!model->allDownloaded());
        QList<double> seen;
        // The signal may fire without the ring moving, so a value is kept only during a run and
        // only when it differs from the one before.
        connect(model.get(), &EntitySongsDownloadButtonModel::stateChanged, this, [&] {
            if (model->downloading() && (seen.isEmpty() || seen.last() != model->progress()))
                seen.append(model->progress());
        });
        model->tap();
        QTRY_VERIFY(model->allDownloaded());
        QCOMPARE(m_toasts->toasts().first().title, QStringLiteral("Downloading..."));
        // Three songs with two half steps give six moves, plus the value at the start of the run,
        // hence seven. The loop skips that first value and expects index 1 to be 1/6 and index 6
        // to be 1.
        QCOMPARE(seen.size(), 7);
        for (int i = 1; i < 7; ++i)
            QVERIFY(qAbs(seen.at(i) - i / 6.0) < 1e-9);
        QVERIFY(qAbs(model->progress() - 1.0) < 1e-9);
        // The mark: a tap says everything is there.
        model->tap();
        QTRY_COMPARE(m_toasts->last().title, QStringLiteral("Downloaded"));
        QCOMPARE(m_toasts->last().message, QStringLiteral("All music available offline"));
        // A new button of the same playlist shows the mark from the start.
        auto again = button();
        QTRY_VERIFY(again->allDownloaded());
    }

    void aSecondTapDuringARunStartsNothing()
    {
        // Holding back the audio replies keeps the run open long enough for the second tap to land
        // inside it. Other requests are not slowed.
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path.startsWith("/media/library/audio/"))
                reply.withDelay(150);
            return reply;
        });
        auto model = button();
        model->tap();
        QTRY_VERIFY(model->downloading());
        model->tap();
        // Both taps raise a toast, so the count reaches two even though the second starts no run.
        QTRY_COMPARE(m_toasts->count(), 2);
        QCOMPARE(m_toasts->last().title, QStringLiteral("Downloading..."));
        QTRY_VERIFY(model->allDownloaded());
        // Five songs, each fetched once.
        int audioRequests = 0;
        for (const RecordedRequest &r : m_platform.requests())
            audioRequests += r.path.startsWith("/media/library/audio/") && r.method == "GET" ? 1 : 0;
        QCOMPARE(audioRequests, 5);
    }

    void aSongThatCannotBeStoredLeavesItPartlyStored()
    {
        m_library.catalogue().unavailableAudio.insert(1005);
        auto model = button();
        model->tap();
        // The start has to be seen first: before the run begins the model is not downloading
        // either, and the next wait would pass at once.
        QTRY_VERIFY(model->downloading());
        QTRY_VERIFY(!model->downloading());
        QVERIFY(!model->allDownloaded());
        // The song that failed still moves the ring on, so full progress does not mean that
        // everything is stored; allDownloaded() tells that.
        QVERIFY(qAbs(model->progress() - 1.0) < 1e-9);
        QCOMPARE(model->borderFactor(), 0.0);
        QTRY_VERIFY(await(MediaCachingService::isFileInCache(audio(1004))));
        QVERIFY(!await(MediaCachingService::isFileInCache(audio(1005))));
    }

    void tapsThatDoNothing_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<qint64>("playlist");
        QTest::addColumn<QString>("message");
        QTest::newRow("offline") << false << qint64(601) << "No internet connection";
        QTest::newRow("no songs") << true << qint64(605) << "No songs available for download";
    }

    void tapsThatDoNothing()
    {
        QFETCH(bool, online);
        QFETCH(qint64, playlist);
        QFETCH(QString, message);
        auto model = button(playlist);
        // The songs are asked for while still online, so the offline row tests the tap and not a
        // failed start.
        QTRY_COMPARE(m_platform.requestCount("/api/v1/music/player/playable-playlist-songs"), 1);
        AppState::instance().setDeviceHasInternetConnection(online);
        model->tap();
        QTRY_COMPARE(m_toasts->last().message, message);
        QCOMPARE(m_toasts->last().title, QStringLiteral("Oops"));
        QVERIFY(!model->downloading());
        QCOMPARE(model->progress(), 0.0);
        // AppState is one shared instance, so the connection is put back for the rows and cases
        // that follow.
        AppState::instance().setDeviceHasInternetConnection(true);
    }

    // A page that has not loaded its entity yet: the button asks nothing and
    // a tap does nothing; once the id comes, it asks for that entity's songs.
    void aButtonWithoutItsIdYetAsksNothing()
    {
        EntitySongsDownloadButtonModel model;
        model.setEntityType("playlist");
        model.init(nullptr);
        model.tap();
        // A count of zero holds from the start and cannot be waited for, so queued work gets a
        // turn before the check.
        QCoreApplication::processEvents();
        QCOMPARE(m_platform.requestCount("/api/v1/music/player/playable-playlist-songs"), 0);
        QCOMPARE(m_toasts->count(), 0);
        model.setEntityJSON(m_library.catalogue().playlistListing(601, LibraryPlatform::kLenaKeyword));
        // Setting the id on a model already initialised is what sends the request, and its query
        // must carry this id.
        model.setEntityId(601);
        QTRY_COMPARE(m_platform.requestCount("/api/v1/music/player/playable-playlist-songs"), 1);
        QCOMPARE(m_platform.lastRequest("/api/v1/music/player/playable-playlist-songs").queryValue("playlistid"), "601");
    }
};

ONDRIX_TEST_MAIN(EntitySongsDownloadButtonTest)
#include "tst_entity_songs_download_button.moc"
