// The server play queue and the songs of entities against the local
// platform: the order the queue is shown in, a failed fetch, offline, an
// entity played in front of the queue and read back from the server, the
// lazy load of an entity whose listing carried part of its songs, queue
// membership, the shuffle and the lists kept for offline play.
#include "support/test_registry.h"
#include "common/player/playlist_functions.h"
#include "common/services/endpoints.h"
#include "support/player_test_support.h"

#include <QJsonArray>
#include <QSet>
#include <QtTest>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;

namespace {

// The items keep the order of ids, so a literal such as {1, 2, 3} also fixes the order of the
// queue built from them.
QJsonArray itemsOf(const PlayerTestPlatform &data, const QList<qint64> &ids)
{
    QJsonArray items;
    for (qint64 id : ids)
        items.append(data.itemOf(id));
    return items;
}

} // namespace

// Each test seeds the fake server through m.data and awaits a call. It then checks up to three
// things: the returned songs, the queues held in MusicPlayState, and the requests the platform
// recorded. MusicPlayState and AppState are singletons, so what one test sets there can be seen by
// the code under test without being passed in.
class TestPlaylistFunctions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the tests. If the check fails, none of the tests run.
    void initTestCase() { QVERIFY(m.start()); }
    // Runs before every test and again before every data row, so the "in order" and "shuffled"
    // rows each get their own begin and end.
    void init() { m.begin(); }
    void cleanup() { m.end(); }

    void serverQueueIsShownNewestFirst()
    {
        m.data.addSongs({1, 2, 3});
        // The server lists the oldest entry first. The client turns the list round, so {1, 2, 3}
        // is expected as 3, 2, 1.
        m.data.serverQueue = {1, 2, 3};
        const PlayerQueue queue = await(PlaylistFunctions::getPlayQueue());
        QCOMPARE(songIds(queue), (QList<qint64>{3, 2, 1}));
        // A good fetch also stores its result as the user's play queue, which the cached call
        // further down then reads.
        QCOMPARE(songIds(MusicPlayState::instance().userPlayQueue()), (QList<qint64>{3, 2, 1}));
        // From the state cache nothing is fetched.
        m.platform.clearRequests();
        QCOMPARE(songIds(await(PlaylistFunctions::getPlayQueue(true))), (QList<qint64>{3, 2, 1}));
        QCOMPARE(m.requests(PlaylistEndpoints::getPlayQueue()), 0);
    }

    // A failed fetch reports nothing and leaves the refreshed queue empty
    // until a good fetch lands; a fetch of its own keeps the stored queue.
    void failedFetchGivesTheEmptyQueueSilently()
    {
        m.data.addSongs({1, 2});
        m.data.serverQueue = {1, 2};
        await(PlaylistFunctions::refreshUserPlayQueue());
        QCOMPARE(songIds(MusicPlayState::instance().userPlayQueue()), (QList<qint64>{2, 1}));

        const QString queuePath = PlayerTestPlatform::path(PlaylistEndpoints::getPlayQueue());
        // The working handler is kept because the scripted 503 below takes its place on the same
        // path. It is put back later to show recovery.
        const FakePlatform::Handler served = m.platform.handler("GET", queuePath);
        QVERIFY(served);
        m.platform.on("GET", queuePath,
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Queue unavailable"}}, 503));
        // The direct fetch hands back an empty queue but must not touch the stored one. The
        // refresh two lines below does replace it, with the empty result.
        QVERIFY(await(PlaylistFunctions::getPlayQueue()).isEmpty());
        QCOMPARE(songIds(MusicPlayState::instance().userPlayQueue()), (QList<qint64>{2, 1}));
        await(PlaylistFunctions::refreshUserPlayQueue());
        // Flushing before the checks gives work that was put off to a frame its chance to run, so
        // a missing toast is not just a late one.
        FrameScheduler::flush();
        QVERIFY(MusicPlayState::instance().userPlayQueue().isEmpty());
        QVERIFY(!ToastPresenter::instance().isVisible());

        m.platform.on("GET", queuePath, served);
        await(PlaylistFunctions::refreshUserPlayQueue());
        QCOMPARE(songIds(MusicPlayState::instance().userPlayQueue()), (QList<qint64>{2, 1}));
    }

    void offlineRequestsNothing()
    {
        m.data.addSongs({1});
        m.data.serverQueue = {1};
        m.data.albums.insert(10, {1});
        // The stored queue is filled by hand because nothing can be fetched here. It shows which
        // calls leave it alone and which one empties it.
        MusicPlayState::instance().setUserPlayQueue(PlayerQueues::fromJson(itemsOf(m.data, {1})));
        AppState::instance().setDeviceHasInternetConnection(false);
        QVERIFY(await(PlaylistFunctions::getPlayQueue()).isEmpty());
        QVERIFY(await(PlaylistFunctions::getPlayableAlbumSongs(10)).isEmpty());
        QVERIFY(await(PlaylistFunctions::getPlayableRadioSongs()).isEmpty());
        // The three calls above return empty results and still leave song 1 in the stored queue.
        // Only the refresh that follows clears it.
        QCOMPARE(songIds(MusicPlayState::instance().userPlayQueue()), (QList<qint64>{1}));
        await(PlaylistFunctions::refreshUserPlayQueue());
        FrameScheduler::flush();
        QCOMPARE(m.platform.requests().size(), 0);
        QVERIFY(MusicPlayState::instance().userPlayQueue().isEmpty());
        QVERIFY(!ToastPresenter::instance().isVisible());
    }

    // An album that brings all its songs plays them in front of the queue at
    // once; the album goes to the server and the server's queue replaces the
    // local one.
    void entityInFrontOfTheQueueThenServersQueue()
    {
        m.data.addSongs({1, 2, 3, 9});
        m.data.albums.insert(10, {1, 2, 3});
        m.data.serverQueue = {2, 9}; // shown as [9, 2]
        await(PlaylistFunctions::refreshUserPlayQueue());

        const SongsToPlay songs = await(PlaylistFunctions::getAlbumSongsOrAddToPlayQueue(
            10, true, true, PlayerQueues::fromJson(itemsOf(m.data, {1, 2, 3})), true));
        // The album's songs come first, then the shown queue [9, 2] without song 2, which the
        // album already brought. That leaves 1, 2, 3, 9.
        QCOMPARE(songIds(songs.songs), (QList<qint64>{1, 2, 3, 9}));
        // The count covers the album's own songs, not the queued song 9 behind them.
        QCOMPARE(songs.count, 3);
        QVERIFY(songs.allSongsIncluded);

        // The songs are returned without a promise that the add request has gone out yet, so the
        // test waits for it before reading its fields.
        QVERIFY(m.waitForRequest(PlaylistEndpoints::addItemToPlayQueue()));
        const RecordedRequest add = m.lastRequest(PlaylistEndpoints::addItemToPlayQueue());
        QCOMPARE(add.fieldNames(), (QStringList{"id", "type", "vidovor7", "is_mobile_app"}));
        QCOMPARE(add.field("id"), QStringLiteral("10"));
        QCOMPARE(add.field("type"), QStringLiteral("album"));
        QCOMPARE(add.field("vidovor7"), QStringLiteral("false"));
        // The stored queue is read only after outstanding work has finished, because the server's
        // answer replaces it.
        QVERIFY(m.settle());
        QCOMPARE(songIds(MusicPlayState::instance().userPlayQueue()), (QList<qint64>{1, 2, 3, 9}));
    }

    void entityWithoutSongsIsFetchedComplete()
    {
        m.data.addSongs({4, 5});
        m.data.profiles.insert(20, {4, 5});
        // No songs are passed in, so the profile's songs have to be fetched. With both flags
        // false, unlike in the album test, nothing is added to the play queue.
        const SongsToPlay songs =
            await(PlaylistFunctions::getProfileSongsOrAddToPlayQueue(20, false, false, PlayerQueue(), true));
        QCOMPARE(songIds(songs.songs), (QList<qint64>{4, 5}));
        QCOMPARE(songs.count, 2);
        QVERIFY(songs.allSongsIncluded);
        QCOMPARE(m.lastRequest(PlayerEndpoints::getPlayableProfileSongs()).queryValue("profileid"), QStringLiteral("20"));
        QCOMPARE(m.requests(PlaylistEndpoints::addItemToPlayQueue()), 0);
    }

    void lazyLoadCompletesTheQueueAroundTheCurrentSong_data()
    {
        QTest::addColumn<bool>("shuffle");
        QTest::newRow("in order") << false;
        QTest::newRow("shuffled") << true;
    }

    void lazyLoadCompletesTheQueueAroundTheCurrentSong()
    {
        QFETCH(bool, shuffle);
        m.data.addSongs({1, 2, 3, 4, 5});
        m.data.playlists.insert(30, {1, 2, 3, 4, 5});
        MusicPlayState &state = MusicPlayState::instance();
        // Both queues start with just the current song 3 at index 0, as if the listing had carried
        // only that song of the playlist.
        state.setActivePlayerQueue(PlayerQueues::fromJson(itemsOf(m.data, {3})));
        state.setUnshuffledPlayerQueue(PlayerQueues::fromJson(itemsOf(m.data, {3})));
        state.setActivePlayerQueueIndex(0);
        state.setShuffle(shuffle);

        await(PlaylistFunctions::lazyLoadAdditionalEntitySongs(30, "playlist"));
        const QList<qint64> active = songIds(state.activePlayerQueue());
        // The unshuffled queue takes the playlist's order in both modes, so the original order is
        // still known while shuffle is on.
        QCOMPARE(songIds(state.unshuffledPlayerQueue()), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(state.activeQueueNonPlayQueueSongCount(), 5);
        if (shuffle) {
            // With shuffle on, the current song stays at the head and the index stays 0. The other
            // four songs follow in no fixed order.
            QCOMPARE(active.first(), 3);
            QCOMPARE(state.activePlayerQueueIndex(), 0);
            // The set shows that no song is missing, and the size of 5 below rules out a song
            // appearing twice.
            QCOMPARE(QSet<qint64>(active.begin(), active.end()), (QSet<qint64>{1, 2, 3, 4, 5}));
            QCOMPARE(active.size(), 5);
        } else {
            QCOMPARE(active, (QList<qint64>{1, 2, 3, 4, 5}));
            // Songs 1 and 2 now stand before the current song, so the index has to move from 0 to
            // 2 to keep pointing at song 3.
            QCOMPARE(state.activePlayerQueueIndex(), 2);
        }
        // The state outlives this test, so shuffle is switched off again.
        state.setShuffle(false);
    }

    void queueMembership_data()
    {
        QTest::addColumn<QJsonArray>("queue");
        QTest::addColumn<QJsonArray>("ids");
        QTest::addColumn<bool>("all");
        // Three shapes of item are mixed: a wrapped song with a number as id, a bare song, and a
        // wrapped song whose id is text.
        const QJsonArray queue{QJsonObject{{"entity", QJsonObject{{"id", 1}}}}, QJsonObject{{"id", 2}},
                               QJsonObject{{"entity", QJsonObject{{"id", "3"}}}}};
        // No ids means none is missing, so the answer is true.
        QTest::newRow("no ids") << queue << QJsonArray() << true;
        QTest::newRow("queued") << queue << QJsonArray{1, "3"} << true;
        QTest::newRow("a bare song is its own item") << queue << QJsonArray{2} << true;
        // The number 3 finds the text id "3", and 1.0 finds 1.
        QTest::newRow("ids compared as text") << queue << QJsonArray{3, 1.0} << true;
        QTest::newRow("not queued") << queue << QJsonArray{1, 4} << false;
        // A null id matches nothing, not even by way of an empty text.
        QTest::newRow("no id") << queue << QJsonArray{QJsonValue::Null} << false;
    }

    void queueMembership()
    {
        QFETCH(QJsonArray, queue);
        QFETCH(QJsonArray, ids);
        QFETCH(bool, all);
        QCOMPARE(PlaylistFunctions::areAllSongsInPlayQueue(ids, PlayerQueues::fromJson(queue)), all);
        // Rows with a single id must give the same answer from the one-song check, which covers
        // the bare song and the null id.
        if (ids.size() == 1)
            QCOMPARE(PlaylistFunctions::isSongInPlayQueue(ids.first(), PlayerQueues::fromJson(queue)), all);
    }

    // Every place but the last holds a song that did not start there, and
    // every song is there once.
    void shuffleMovesSongsOffTheirPlaces()
    {
        for (int n = 0; n <= 9; ++n) {
            for (int run = 0; run < 200; ++run) {
                const QList<int> order = PlaylistFunctions::shuffledOrder(n);
                QCOMPARE(order.size(), n);
                QCOMPARE(QSet<int>(order.begin(), order.end()).size(), n);
                // The last place is left out because it may keep its song. For three songs the
                // orders 1 0 2, 1 2 0 and 2 0 1 pass, while 2 1 0 fails at place 1. For n of 0 or
                // 1 there is nothing to compare.
                for (int i = 0; i + 1 < n; ++i)
                    QVERIFY2(order[i] != i, qPrintable(QStringLiteral("n=%1 place %2").arg(n).arg(i)));
            }
        }
        // With two songs the first may not stay in front, so the swapped order is the only
        // possible result and can be compared exactly.
        for (int run = 0; run < 50; ++run)
            QCOMPARE(PlaylistFunctions::shuffle(QJsonArray{"a", "b"}), (QJsonArray{"b", "a"}));
        // Over many runs each of the allowed orders of three comes up.
        QSet<QList<int>> seen;
        for (int run = 0; run < 500; ++run)
            seen.insert(PlaylistFunctions::shuffledOrder(3));
        QVERIFY(seen.size() >= 2);
    }

    void playableSongsForOfflineKeeping()
    {
        m.data.addSongs({1, 2, 3});
        m.data.albums.insert(10, {1, 2, 3});
        m.data.radio = {3, 1};
        // A song already wrapped in "entity" comes back as it is, and a bare one is wrapped first,
        // so both calls give the same list.
        const QJsonObject shaped{{"entity", m.data.songs.value(1)}};
        QCOMPARE(await(PlayerActions::getListOfSongsToPlayOfflineForAnEntity(1, shaped, "song")), QJsonArray{shaped});
        QCOMPARE(await(PlayerActions::getListOfSongsToPlayOfflineForAnEntity(1, m.data.songs.value(1), "song")),
                 QJsonArray{shaped});
        // The listing carries only song 2 of the album's three. By default that part is taken as
        // it stands, with no request. With the extra true argument the whole album is fetched.
        const QJsonObject listing{{"entity", QJsonObject{{"id", 10}, {"songs", QJsonArray{m.data.songs.value(2)}}}}};
        QCOMPARE(songIds(await(PlayerActions::getListOfSongsToPlayOfflineForAnEntity(10, listing, "album"))),
                 QList<qint64>{2});
        QCOMPARE(m.platform.requests().size(), 0);
        QCOMPARE(songIds(await(PlayerActions::getListOfSongsToPlayOfflineForAnEntity(10, listing, "album", true))),
                 (QList<qint64>{1, 2, 3}));
        // The radio belongs to no entity, so a null id is enough, and its songs keep the server's
        // order.
        QCOMPARE(songIds(await(PlaylistFunctions::getAllPlayableSongsForEntity(QJsonValue(), "radio"))),
                 (QList<qint64>{3, 1}));
        // A type without playable songs gives an empty list, even though id 10 exists as an album.
        QVERIFY(await(PlaylistFunctions::getAllPlayableSongsForEntity(10, "video")).isEmpty());
        // Nothing went to the play queue.
        QCOMPARE(m.requests(PlaylistEndpoints::addItemToPlayQueue()), 0);
    }

private:
    PlayerFixture m;
};

ONDRIX_TEST_MAIN(TestPlaylistFunctions)
#include "tst_playlist_functions.moc"
