// Listen records against the local platform: start, pause, resumption and
// end of a listen as the player sends them, the credited seconds of the end,
// the offline store and its upload when the connection returns (one upload
// at a time, refused records kept, records stored meanwhile never lost).
#include "support/test_registry.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/services/standard_storage_service.h"
#include "support/player_test_support.h"

#include <QDateTime>
#include <ctime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;
using namespace std::chrono_literals;

namespace {

// Reads the offline store of one profile, by default the one the fixture signs in. A key with no
// array under it reads as an empty array, so callers can check the size without asking whether the
// key exists.
QJsonArray storedRecords(const QString &keyword = QStringLiteral("listener"))
{
    const QJsonValue value =
        QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences("offlineListensData-" + keyword));
    return value.toArray();
}

// Builds a record with the player's own builder, then adds the flag that records in the offline
// store carry, so that tests can fill the store without playing anything.
QJsonObject record(qint64 songId, qint64 seconds)
{
    QJsonObject r = PlayerActions::buildListenEndRecord(songId, seconds, QJsonValue::Null,
                                                        std::chrono::system_clock::now());
    r.insert("is_offline_listen", true);
    return r;
}

} // namespace

// The tests drive the player through its public actions and move time by advancing the scripted
// output. They then look at two places: the requests the local platform received and the array
// kept in the preferences. A listen ends when another song is played or the player is stopped,
// which is why many tests start song 2 only to close the listen of song 1.
class TestListenRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    void init()
    {
        m.begin();
        m.data.addSongs({1, 2, 3, 4});
        // The offline store lives in the preferences. Records left by an earlier test would upset
        // the exact counts below, so each test begins with an empty array.
        QCoro::waitFor(SharedPreferenceUtils::storeJSONDataInSharedPreferences(QJsonArray(), "offlineListensData-listener"));
    }
    void cleanup() { m.end(); }

    void aListenFromStartToEnd()
    {
        m.backend()->defaultDurationMs = 120000;
        ScriptedAudioPlayerBackend *out = startSong(1);
        // The listen id comes with the platform's reply to the start request, which may arrive
        // after playItem has finished, so it is waited for.
        QTRY_VERIFY(!MusicPlayState::instance().listenId().isEmpty());
        const RecordedRequest start = m.lastRequest(PlayerEndpoints::recordSongListenOrVideoPlayStart());
        QCOMPARE(start.fieldNames(), (QStringList{"entity_type", "entity_id", "is_mobile_app"}));
        QCOMPARE(start.field("entity_type"), QStringLiteral("song"));
        QCOMPARE(start.field("entity_id"), QStringLiteral("1"));
        const QString listenId = MusicPlayState::instance().listenId().text;
        QCOMPARE(MusicPlayState::instance().listenSongId(), QStringLiteral("1"));

        // With a report every 100 ms, both stretches end exactly on a report: 30000 ms is 300
        // reports and 31900 ms is 319. Together they make the 61.9 s credited at the end.
        out->reportIntervalMs = 100;
        out->advance(30000);
        await(PlayerActions::playOrPauseSong());
        QCOMPARE(m.lastRequest(PlayerEndpoints::recordSongListenOrVideoPlayPause()).field("listen_id"), listenId);
        await(PlayerActions::playOrPauseSong());
        QCOMPARE(m.lastRequest(PlayerEndpoints::recordSongListenOrVideoPlayResumption()).field("listen_id"), listenId);
        out->advance(31900);

        // One second of slack on either side keeps the later comparison from failing on rounding.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        // Playing another song is what closes the listen of song 1 and sends its end record.
        await(PlayerActions::playItem(2, m.data.songs.value(2), "song"));
        QTRY_COMPARE(m.data.acceptedListenEnds.size(), 1);
        const RecordedRequest end = m.lastRequest(PlayerEndpoints::recordSongListenOrVideoPlayEnd());
        QCOMPARE(end.fieldNames(),
                 (QStringList{"song_id", "seconds", "listen_id", "is_mobile_app", "device_listen_end_time_in_utc"}));
        QCOMPARE(end.field("song_id"), QStringLiteral("1"));
        // The part of a second is dropped, not rounded up to 62.
        QCOMPARE(end.field("seconds"), QStringLiteral("61")); // 61.9 s credited
        QCOMPARE(end.field("listen_id"), listenId);
        QCOMPARE(end.field("is_mobile_app"), QStringLiteral("true"));
        const QString at = end.field("device_listen_end_time_in_utc");
        // The device clock's local reading, without a zone designator.
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$").match(at).hasMatch(),
                 qPrintable(at));
        // The first 23 characters reach as far as the milliseconds, so a six-digit fraction is cut
        // to three. Text without a zone is parsed as local time, and comparing it with the UTC
        // values compares instants.
        const QDateTime sent = QDateTime::fromString(at.left(23), Qt::ISODateWithMs);
        QVERIFY(sent.isValid());
        QCOMPARE(sent.timeSpec(), Qt::LocalTime);
        QVERIFY(sent >= before);
        QVERIFY(sent <= QDateTime::currentDateTimeUtc().addSecs(1));
        // The platform's new balance is applied.
        QVERIFY(m.settle());
        QCOMPARE(WalletState::instance().plimBalance(), Money::plim(m.data.balanceUnits));
    }

    // The instants are microseconds since the epoch. 1714571112 s is 13:45:12 UTC on 1 May 2024,
    // which is 19:15:12 in Kolkata (+5:30). 1714531112 s is 02:38:32 UTC, which in New York (-4:00
    // in May) is still 22:38:32 on 30 April. The fraction has six digits when there are
    // microseconds left over and three otherwise, even for a whole second.
    void endTimeText_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("microseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("microseconds") << QByteArray("UTC") << qint64(1714571112345678) << "2024-05-01T13:45:12.345678";
        QTest::newRow("whole milliseconds") << QByteArray("UTC") << qint64(1714571112345000) << "2024-05-01T13:45:12.345";
        QTest::newRow("whole second") << QByteArray("UTC") << qint64(1714571112000000) << "2024-05-01T13:45:12.000";
        // The device's own zone, not UTC, and no designator.
        QTest::newRow("local east") << QByteArray("Asia/Kolkata") << qint64(1714571112345678)
                                    << "2024-05-01T19:15:12.345678";
        QTest::newRow("local west, day before") << QByteArray("America/New_York") << qint64(1714531112000001)
                                                << "2024-04-30T22:38:32.000001";
    }

    void endTimeText()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, microseconds);
        QFETCH(QString, text);
        const QByteArray previous = qgetenv("TZ");
        // qgetenv gives an empty array both for an unset and for an empty variable, so whether TZ
        // was set is kept separately.
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone);
        // The C library takes up a changed TZ when tzset is called, so it is called after the
        // change and again after the old value is back.
        tzset();
        const std::chrono::system_clock::time_point at{std::chrono::microseconds(microseconds)};
        const QString made = PlayerActions::deviceListenEndTimeInUtc(at);
        if (hadZone)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        tzset();
        // Compared only after the zone is restored: a failing QCOMPARE returns at once and would
        // leave the row's zone in force for later tests.
        QCOMPARE(made, text);
    }

    // Under one credited second nothing is recorded, then or later.
    void skipWithinTheFirstSecondRecordsNothing()
    {
        ScriptedAudioPlayerBackend *out = startSong(1);
        // 900 ms is less than one whole second, so there is nothing to credit.
        out->advance(900);
        await(PlayerActions::playItem(2, m.data.songs.value(2), "song"));
        // The checks below are for something absent, so pending work is allowed to finish first.
        // Otherwise a late request would go unnoticed.
        QVERIFY(m.settle());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 0);
        QVERIFY(storedRecords().isEmpty());
    }

    // A start reply that arrives after another song was loaded opens nothing for it.
    void lateStartReplyIsIgnored()
    {
        // The first start request gets id 111, but its reply is held back; the second is refused.
        // Song 2 therefore never gets an id of its own, and any id found at the end could only be
        // the late one.
        m.platform.onSequence("POST", PlayerTestPlatform::path(PlayerEndpoints::recordSongListenOrVideoPlayStart()),
                              {ScriptedReply::json(QJsonObject{{"success", true}, {"listen_id", 111}}).held(),
                               ScriptedReply::json(QJsonObject{{"success", false}, {"message", "busy"}}, 400)});
        startSong(1);
        // The first request must have taken the held reply before song 2 starts, since the replies
        // are handed out in order of arrival.
        QVERIFY(m.platform.waitForHeld(1));
        startSong(2);
        QVERIFY(m.waitForRequest(PlayerEndpoints::recordSongListenOrVideoPlayStart(), 2));
        m.platform.releaseHeld();
        QVERIFY(m.settle());
        QVERIFY(MusicPlayState::instance().listenId().isEmpty());
        QVERIFY(MusicPlayState::instance().listenSongId().isEmpty());
    }

    // A refused end while online goes to the offline store.
    void refusedEndIsKeptOffline()
    {
        m.data.refusedListenEndSongs = {1};
        ScriptedAudioPlayerBackend *out = startSong(1);
        out->advance(5000);
        await(PlayerActions::playItem(2, m.data.songs.value(2), "song"));
        QVERIFY(m.settle());
        const QJsonArray stored = storedRecords();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toObject().value("song_id"), QJsonValue(1));
        // 5000 ms played gives 5 credited seconds. The record is marked as offline although the
        // device was online, because it now waits in the offline store.
        QCOMPARE(stored.first().toObject().value("seconds"), QJsonValue(5));
        QCOMPARE(stored.first().toObject().value("is_offline_listen"), QJsonValue(true));
    }

    // Offline, three listens are stored; back online they go in order, and
    // the one refused stays for the next upload.
    void offlineListensUploadedWhenBackOnline()
    {
        AppState::instance().setDeviceHasInternetConnection(false);
        // The same output plays every song, so this pointer stays in use after each startSong and
        // advances whichever song is loaded.
        ScriptedAudioPlayerBackend *out = startSong(1);
        out->advance(3000);
        startSong(2);
        out->advance(4000);
        startSong(3);
        out->advance(5000);
        // Songs 1 and 2 were closed by the song after them; the third has no successor and needs
        // the stop.
        await(SharedPlayerFunctions::stop());
        QVERIFY(m.settle());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 0);
        // The last listen is stored after the stop, by a write of its own.
        QTRY_COMPARE(storedRecords().size(), 3);
        QJsonArray stored = storedRecords();
        // Song i + 1 was played for i + 3 seconds: 3, 4 and 5 seconds for songs 1, 2 and 3, stored
        // in that order.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(stored.at(i).toObject().value("song_id"), QJsonValue(i + 1));
            QCOMPARE(stored.at(i).toObject().value("seconds"), QJsonValue(i + 3));
            QCOMPARE(stored.at(i).toObject().value("is_offline_listen"), QJsonValue(true));
        }

        AppState::instance().setDeviceHasInternetConnection(true);
        m.data.refusedListenEndSongs = {2};
        // The result is false because one record was refused. The refusal of song 2 does not stop
        // the run: song 3 is still sent after it.
        QCOMPARE(await(PlayerActions::uploadOfflineListenRecordsToAPI()), false);
        const QList<RecordedRequest> sent =
            m.platform.requests(PlayerTestPlatform::path(PlayerEndpoints::recordSongListenOrVideoPlayEnd()));
        QCOMPARE(sent.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(sent.at(i).field("song_id"), QString::number(i + 1));
            QCOMPARE(sent.at(i).field("is_offline_listen"), QStringLiteral("true"));
            // The time sent is the one stored when the listen ended, not the time of the upload.
            QCOMPARE(sent.at(i).field("device_listen_end_time_in_utc"),
                     stored.at(i).toObject().value("device_listen_end_time_in_utc").toString());
        }
        stored = storedRecords();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toObject().value("song_id"), QJsonValue(2));

        // The next upload sends only what is left.
        m.data.refusedListenEndSongs.clear();
        await(PlayerActions::uploadOfflineListenRecordsToAPI());
        // The count covers the whole test: three requests from the first upload and one from this.
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 4);
        QVERIFY(storedRecords().isEmpty());
    }

    // A record stored while an upload runs survives it, and a second upload
    // started meanwhile sends nothing twice.
    void uploadKeepsRecordsStoredMeanwhile()
    {
        QCoro::waitFor(SharedPreferenceUtils::storeJSONDataInSharedPreferences(
            QJsonArray{record(1, 10), record(2, 20)}, "offlineListensData-listener"));
        // Holding the first reply stops the upload in the middle of record 1, which gives the test
        // time to start a second upload and to store another record.
        m.platform.onSequence("POST", PlayerTestPlatform::path(PlayerEndpoints::recordSongListenOrVideoPlayEnd()),
                              {ScriptedReply::json(QJsonObject{{"success", true}, {"balance", 5}}).held(),
                               ScriptedReply::json(QJsonObject{{"success", true}, {"balance", 4}})});
        bool firstDone = false;
        bool secondDone = false;
        // The flag is passed as a parameter because a coroutine keeps its parameters in its own
        // frame. The task is not awaited; the flag tells when it has finished.
        auto first = [](bool *done) -> QCoro::Task<void> {
            co_await PlayerActions::uploadOfflineListenRecordsToAPI();
            *done = true;
        };
        first(&firstDone);
        QVERIFY(m.platform.waitForHeld(1));
        QVERIFY(PlayerActions::offlineListenUploadRunning());
        first(&secondDone); // waits for the running one
        // The running upload started with records 1 and 2. Record 3 survives only if the upload
        // takes out what it sent and does not write its earlier list back.
        QVERIFY(await(PlayerActions::recordListenEndToOfflineStorage(record(3, 30))));
        m.platform.releaseHeld();
        QTRY_VERIFY(firstDone && secondDone);
        // Records 1 and 2 went out once each, so the second upload repeated neither of them.
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 2);
        const QJsonArray stored = storedRecords();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toObject().value("song_id"), QJsonValue(3));
        // The replies carry balances 5 and 4, in that order; the later one stands.
        QCOMPARE(WalletState::instance().plimBalance(), Money::plim(4));
    }

    void keyFollowsTheProfile()
    {
        QCOMPARE(await(PlayerActions::getOfflineListensSharedPreferencesKey()),
                 std::optional<QString>("offlineListensData-listener"));
        // The preferences without the keyword (the session's tokens stay).
        QVERIFY(QCoro::waitFor(StandardStorageService::clearAllData()));
        QCOMPARE(await(PlayerActions::getOfflineListensSharedPreferencesKey()),
                 std::optional<QString>("offlineListensData-null"));
        QVERIFY(await(PlayerActions::recordListenEndToOfflineStorage(record(4, 7))));
        QCOMPARE(storedRecords("null").size(), 1);
        // Another profile's records are not uploaded under this one.
        store("userProfileKeyword", "listener");
        // The upload now reads the listener's key, which is empty, so the record under "null" is
        // neither sent nor removed.
        await(PlayerActions::uploadOfflineListenRecordsToAPI());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 0);
        QCOMPARE(storedRecords("null").size(), 1);
        // init empties only the listener's store, so this test has to empty the other one itself.
        QCoro::waitFor(SharedPreferenceUtils::storeJSONDataInSharedPreferences(QJsonArray(), "offlineListensData-null"));
    }

private:
    // Starts a song and waits until it plays. If another song was playing, this also ends that
    // song's listen. The returned output is the one to advance.
    ScriptedAudioPlayerBackend *startSong(qint64 id)
    {
        ScriptedAudioPlayerBackend *out = m.backend();
        await(PlayerActions::playItem(id, m.data.songs.value(id), "song"));
        // QVERIFY leaves its function with a plain return, which does not compile in a function
        // that returns a pointer, so it sits in a lambda. A failure is recorded, but startSong
        // itself carries on.
        [&] { QVERIFY(waitUntilPlaying(id)); }();
        return out;
    }

    PlayerFixture m;
};

ONDRIX_TEST_MAIN(TestListenRecords)
#include "tst_listen_records.moc"
