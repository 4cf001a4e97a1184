// Moving through the queue with the scripted audio output and its clock:
// previous within and after the first 5 whole seconds, the ends of the
// queue (play page, repeat, radio), the end of a song handed over once, a
// play after the last song ended, and the removal of played songs from the
// server's play queue.
#include "support/test_registry.h"
#include "common/player/playlist_functions.h"
#include "common/services/endpoints.h"
#include "support/player_test_support.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;

using IdList = QList<qint64>;

class TestPlayerSkip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    void init()
    {
        m.begin();
        m.data.addSongs({1, 2, 3, 11, 12, 21, 22});
        m.data.albums.insert(10, {1, 2, 3});
        m.data.radio = {11, 12};
    }
    void cleanup() { m.end(); }

    void previousRestartsAfterFiveWholeSeconds_data()
    {
        QTest::addColumn<qint64>("playedMs");
        QTest::addColumn<qint64>("song");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("5.9 s: previous song") << qint64(5900) << qint64(1) << false;
        QTest::newRow("6.0 s: restart") << qint64(6000) << qint64(2) << true;
    }

    void previousRestartsAfterFiveWholeSeconds()
    {
        QFETCH(qint64, playedMs);
        QFETCH(qint64, song);
        QFETCH(bool, restarted);
        playAlbumAt(2);
        ScriptedAudioPlayerBackend *out = m.backend();
        out->reportIntervalMs = 100;
        out->advance(playedMs);
        QCOMPARE(out->positionMs(), playedMs);
        const int opens = out->openCount();
        await(PlayerActions::skip(SkipDirection::Previous));
        QCOMPARE(currentSongId(), song);
        if (restarted) {
            QCOMPARE(out->positionMs(), qint64(0));
            QCOMPARE(out->openCount(), opens);
            QCOMPARE(out->calls.last(), QStringLiteral("seek 0"));
        } else {
            QCOMPARE(out->openCount(), opens + 1);
            QCOMPARE(MusicPlayState::instance().activePlayerQueueIndex(), 0);
        }
    }

    // Nothing before the first song: it starts again and keeps playing, so
    // the controls never show a pause while the song plays on.
    void previousOnTheFirstSongStartsItAgain()
    {
        playAlbumAt(1);
        ScriptedAudioPlayerBackend *out = m.backend();
        out->advance(3000);
        await(PlayerActions::skip(SkipDirection::Previous));
        QCOMPARE(currentSongId(), qint64(1));
        QCOMPARE(out->positionMs(), qint64(0));
        QVERIFY(MusicPlayState::instance().isPlaying());
        QCOMPARE(out->playbackState(), AudioPlayerBackend::PlaybackState::Playing);
    }

    void nextOnTheLastSong_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<qint64>("plays");
        QTest::addColumn<IdList>("queue");
        QTest::newRow("play page with a further entity") << "page" << qint64(21) << IdList{3, 21, 22};
        QTest::newRow("repeat") << "repeat" << qint64(1) << IdList{1, 2, 3};
        QTest::newRow("radio queue: a fresh batch") << "radio" << qint64(11) << IdList{11, 12};
        QTest::newRow("otherwise radio is appended") << "plain" << qint64(11) << IdList{1, 2, 3, 11, 12};
    }

    void nextOnTheLastSong()
    {
        QFETCH(QString, setUp);
        QFETCH(qint64, plays);
        QFETCH(IdList, queue);
        MusicPlayState &state = MusicPlayState::instance();
        if (setUp == "page") {
            const QJsonArray entities{
                QJsonObject{{"entity_id", 3}, {"entity_type", "song"}, {"song", m.data.itemOf(3)}},
                QJsonObject{{"entity_id", 40}, {"entity_type", "album"}, {"songs", QJsonArray{m.data.itemOf(21), m.data.itemOf(22)}}},
            };
            await(PlayerActions::playPageSongs(PlayPages::fromJson(entities), nullptr, "library"));
        } else if (setUp == "radio") {
            await(PlayerActions::playItem(QJsonValue(), QJsonValue(), "radio"));
            await(PlayerActions::skip(SkipDirection::Next));
            QCOMPARE(currentSongId(), qint64(12));
            m.data.radio = {11, 12};
        } else {
            playAlbumAt(3);
            if (setUp == "repeat")
                PlayerActions::toggleRepeat();
        }
        QVERIFY(m.settle());
        await(PlayerActions::skip(SkipDirection::Next));
        QVERIFY(m.settle());
        QCOMPARE(currentSongId(), plays);
        QCOMPARE(songIds(state.activePlayerQueue()), queue);
        QVERIFY(waitUntilPlaying(plays));
        QVERIFY(!state.isSkippingToNextSong());
    }

    // The end of a song is one hand-over to the next, however often the
    // player says it is paused at the end.
    void songEndHandsOverOnce()
    {
        ScriptedAudioPlayerBackend *out = m.backend();
        out->durations.insert(pathOf(1), 4000);
        out->durations.insert(pathOf(3), 2000);
        playAlbumAt(1);
        const int opens = out->openCount();
        out->advance(4000);
        QCOMPARE(currentSongId(), qint64(2));
        QCOMPARE(out->openCount(), opens + 1);
        QTRY_COMPARE(m.data.acceptedListenEnds.size(), 1);
        QCOMPARE(m.data.acceptedListenEnds.first().value("song_id"), QJsonValue("1"));
        QCOMPARE(m.data.acceptedListenEnds.first().value("seconds"), QJsonValue("4"));

        // The last song: nothing follows, so the player stays at its end and
        // may say so again; the end is still handled once.
        m.data.radio.clear();
        playAlbumAt(3);
        QVERIFY(m.settle());
        m.platform.clearRequests();
        out->advance(2000);
        for (int i = 0; i < 3; ++i)
            Q_EMIT out->playbackStateChanged(AudioPlayerBackend::PlaybackState::Paused);
        QVERIFY(m.settle());
        QCOMPARE(m.requests(PlayerEndpoints::getPlayableRadioSongs()), 1);
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 1);
        QCOMPARE(currentSongId(), qint64(3));
        QVERIFY(!MusicPlayState::instance().isPlaying());
    }

    // After the last song ended (nothing more to play), play starts it again
    // from 0 with its credit counted afresh.
    void playAfterTheLastSongEndedStartsAgain()
    {
        m.data.radio.clear();
        ScriptedAudioPlayerBackend *out = m.backend();
        out->durations.insert(pathOf(3), 3000);
        playAlbumAt(3);
        out->advance(3000);
        QVERIFY(m.settle());
        MusicPlayState &state = MusicPlayState::instance();
        QVERIFY(!state.isPlaying());
        QCOMPARE(currentSongId(), qint64(3));
        QVERIFY(state.songListenEndPosted());
        QCOMPARE(m.data.acceptedListenEnds.size(), 1);

        await(PlayerActions::playOrPauseSong());
        QVERIFY(state.isPlaying());
        QCOMPARE(out->positionMs(), qint64(0));
        QCOMPARE(state.listenedDuration(), PlayerDuration(0));
        QVERIFY(!state.songListenEndPosted());
        // The repeated play has a listen record of its own.
        QTRY_COMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayStart()), 2);
        out->advance(2000);
        QCOMPARE(PlayerTime::wholeSeconds(state.listenedDuration()), qint64(2));
    }

    // Played songs of the user's queue leave the server's queue.
    void playedQueueSongsLeaveTheServerQueue()
    {
        m.data.serverQueue = {22, 21}; // shown as [21, 22]
        await(PlaylistFunctions::refreshUserPlayQueue());
        await(PlayerActions::playSongOnList(QJsonValue(), QJsonValue(), "playQueue", m.data.itemOf(21)));
        QVERIFY(MusicPlayState::instance().deleteSongFromUserPlayQueueAfterPlay());
        await(PlayerActions::skip(SkipDirection::Next));
        QCOMPARE(currentSongId(), qint64(22));
        QVERIFY(m.waitForRequest(PlaylistEndpoints::removeSongFromPlayQueue()));
        QCOMPARE(m.lastRequest(PlaylistEndpoints::removeSongFromPlayQueue()).field("songid"), QStringLiteral("21"));
        QVERIFY(m.settle());
        QCOMPARE(m.data.serverQueue, IdList{22});
        QCOMPARE(songIds(MusicPlayState::instance().userPlayQueue()), IdList{22});
    }

private:
    QString pathOf(qint64 id) const { return m.data.songs.value(id).value("path").toString(); }
    QJsonObject albumJson() const
    {
        QJsonArray songs;
        for (qint64 id : {1, 2, 3})
            songs.append(m.data.songs.value(id));
        return QJsonObject{{"id", 10}, {"songs", songs}, {"all_songs_included", true}};
    }
    void playAlbumAt(qint64 song)
    {
        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(song)));
        QVERIFY(waitUntilPlaying(song));
    }

    PlayerFixture m;
};

ONDRIX_TEST_MAIN(TestPlayerSkip)
#include "tst_player_skip.moc"
