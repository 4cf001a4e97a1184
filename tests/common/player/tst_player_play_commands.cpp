// Play commands against the local platform and the scripted audio output:
// the active queue each kind of entity builds in front of the user play
// queue, a song played within its list, a play page, gated songs, shuffle,
// repeat, mute and play/pause without a song.
#include "support/test_registry.h"
#include "common/caching/player_caching/media_caching_service.h"
#include "common/player/playlist_functions.h"
#include "common/services/endpoints.h"
#include "support/player_test_support.h"

#include <QJsonArray>
#include <QSet>
#include <QtTest>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;

using IdList = QList<qint64>;

// Each test fills the local platform's data, sets the user's play queue where it matters, gives
// one play command and then compares the player's state with what the scripted output was told to
// open. The state is a shared singleton, so init and cleanup begin and end the fixture around
// every row. Song ids are chosen so that a queue shows where its parts came from, for example 11
// and 12 only from the radio.
class TestPlayerPlayCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    void init()
    {
        m.begin();
        m.data.addSongs({1, 2, 3, 4, 5, 6, 7, 8, 11, 12});
        m.data.albums.insert(10, {1, 2, 3});
        m.data.profiles.insert(20, {4, 5});
        // The ids are out of numerical order on purpose of the check: a queue of 6, 1 can only
        // come from keeping the playlist's own order.
        m.data.playlists.insert(30, {6, 1});
        m.data.radio = {11, 12};
    }
    void cleanup() { m.end(); }

    // The active column is the whole expected queue, and entitySongCount says how many songs at
    // its front belong to the entity. A lone song counts as 0, even though it stands before the
    // queue.
    void queueOfEachEntityKind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("entityId");
        QTest::addColumn<IdList>("listingSongs"); // what the listing JSON carries
        QTest::addColumn<bool>("allIncluded");
        QTest::addColumn<IdList>("userQueue");
        QTest::addColumn<bool>("online");
        QTest::addColumn<IdList>("active");
        QTest::addColumn<int>("entitySongCount");
        QTest::addColumn<QString>("playType");

        QTest::newRow("song, empty queue") << "song" << qint64(2) << IdList() << false << IdList() << true
                                           << IdList{2} << 0 << "song";
        // With songs waiting behind it, the lone song is played as part of the play queue, so the
        // type is "playQueue" and not "song".
        QTest::newRow("song before the queue") << "song" << qint64(2) << IdList() << false << IdList{7, 8} << true
                                               << IdList{2, 7, 8} << 0 << "playQueue";
        // The listing is complete, so the queue is built from it and the user's song 7 follows the
        // three album songs.
        QTest::newRow("album, all songs listed") << "album" << qint64(10) << IdList{1, 2, 3} << true << IdList{7}
                                                 << true << IdList{1, 2, 3, 7} << 3 << "album";
        // The listing carries no songs, so 4 and 5 come from the platform. The user's song 7 is
        // not in the expected queue here.
        QTest::newRow("profile, fetched") << "profile" << qint64(20) << IdList() << false << IdList{7} << true
                                          << IdList{4, 5} << 2 << "profile";
        QTest::newRow("playlist, fetched") << "playlist" << qint64(30) << IdList() << false << IdList() << true
                                           << IdList{6, 1} << 2 << "playlist";
        QTest::newRow("radio") << "radio" << qint64(0) << IdList() << false << IdList{7} << true << IdList{11, 12}
                               << 2 << "radio";
        // The platform's album has songs 1, 2 and 3 but the listing only 2 and 3. Offline nothing
        // can be fetched, so exactly the listed songs play.
        QTest::newRow("album, offline") << "album" << qint64(10) << IdList{2, 3} << false << IdList{7} << false
                                        << IdList{2, 3} << 2 << "album";
    }

    void queueOfEachEntityKind()
    {
        QFETCH(QString, type);
        QFETCH(qint64, entityId);
        QFETCH(IdList, listingSongs);
        QFETCH(bool, allIncluded);
        QFETCH(IdList, userQueue);
        QFETCH(bool, online);
        QFETCH(IdList, active);
        QFETCH(int, entitySongCount);
        QFETCH(QString, playType);

        MusicPlayState &state = MusicPlayState::instance();
        state.setUserPlayQueue(PlayerQueues::fromJson(items(userQueue)));
        // The platform holds the queue in the reverse order: 7, 8 in the player is 8, 7 there.
        // Both sides are set so that they describe the same queue.
        m.data.serverQueue = IdList(userQueue.rbegin(), userQueue.rend());
        AppState::instance().setDeviceHasInternetConnection(online);

        QJsonValue entityJson;
        if (type == "song") {
            entityJson = m.data.songs.value(entityId);
        } else {
            QJsonArray songs;
            for (qint64 id : listingSongs)
                songs.append(m.data.songs.value(id));
            // The list kinds are wrapped in an "entity" object, as a listing entry would be, while
            // a song is passed as its own JSON.
            entityJson = QJsonObject{{"entity", QJsonObject{{"id", entityId}, {"songs", songs},
                                                            {"all_songs_included", allIncluded}}}};
        }
        // The radio has no entity of its own, so its id is passed as null and not as the 0 in the
        // row.
        await(PlayerActions::playItem(type == "radio" ? QJsonValue() : QJsonValue(entityId), entityJson, type));

        QCOMPARE(songIds(state.activePlayerQueue()), active);
        QCOMPARE(state.activePlayerQueueIndex(), 0);
        QCOMPARE(state.activeQueueNonPlayQueueSongCount(), entitySongCount);
        QCOMPARE(state.playEntityType(), std::optional<QString>(playType));
        QVERIFY(!state.isPlayItemFnProcessing());
        QCOMPARE(currentSongId(), active.first());
        QVERIFY(state.showBottomPlayer());
        ScriptedAudioPlayerBackend *out = m.backend();
        QCOMPARE(out->source(), m.data.songs.value(active.first()).value("path").toString());
        QVERIFY(waitUntilPlaying(active.first()));
        // After any list kind the flag is on; songWithinItsList expects it off for a song played
        // inside its list.
        if (type != "song")
            QVERIFY(state.deleteSongFromUserPlayQueueAfterPlay());
        // The connection state is shared by the whole program, so an offline row must not leave it
        // off.
        AppState::instance().setDeviceHasInternetConnection(true);
    }

    // A song of a list plays at its first place in the list; one the listing
    // does not carry joins the end of the queue and plays from there.
    void songWithinItsList_data()
    {
        QTest::addColumn<IdList>("listingSongs");
        QTest::addColumn<bool>("allIncluded");
        QTest::addColumn<qint64>("song");
        QTest::addColumn<IdList>("active");
        QTest::addColumn<int>("index");
        QTest::addColumn<IdList>("afterLazyLoad");
        QTest::addColumn<int>("indexAfterLazyLoad");

        QTest::newRow("listed, all songs") << IdList{1, 2, 3} << true << qint64(2) << IdList{1, 2, 3} << 1
                                           << IdList{1, 2, 3} << 1;
        QTest::newRow("listed, partial") << IdList{1, 2} << false << qint64(2) << IdList{1, 2} << 1
                                         << IdList{1, 2, 3} << 1;
        // Song 3 is missing from the listing, so it is added behind song 1 and plays at index 1.
        // When the full album arrives, the queue becomes 1, 2, 3 and the index moves to 2, so the
        // same song stays current.
        QTest::newRow("not listed") << IdList{1} << false << qint64(3) << IdList{1, 3} << 1 << IdList{1, 2, 3} << 2;
    }

    void songWithinItsList()
    {
        QFETCH(IdList, listingSongs);
        QFETCH(bool, allIncluded);
        QFETCH(qint64, song);
        QFETCH(IdList, active);
        QFETCH(int, index);
        QFETCH(IdList, afterLazyLoad);
        QFETCH(int, indexAfterLazyLoad);

        QJsonArray songs;
        for (qint64 id : listingSongs)
            songs.append(m.data.songs.value(id));
        const QJsonObject album{{"id", 10}, {"songs", songs}, {"all_songs_included", allIncluded}};
        MusicPlayState &state = MusicPlayState::instance();
        await(PlayerActions::playSongOnList(10, album, "album", m.data.itemOf(song)));
        // Checked before settling, while the queue is still the one built from the listing alone.
        QCOMPARE(songIds(state.activePlayerQueue()), active);
        QCOMPARE(state.activePlayerQueueIndex(), index);
        QCOMPARE(currentSongId(), song);
        QCOMPARE(state.playEntityType(), std::optional<QString>("album"));
        QVERIFY(!state.deleteSongFromUserPlayQueueAfterPlay());
        // Lets the fetch of the remaining songs finish, so the next checks see the completed list.
        QVERIFY(m.settle());
        QCOMPARE(songIds(state.activePlayerQueue()), afterLazyLoad);
        QCOMPARE(state.activePlayerQueueIndex(), indexAfterLazyLoad);
        QCOMPARE(currentSongId(), song);
        // Playing within a list leaves the server's queue alone.
        QCOMPARE(m.requests(PlaylistEndpoints::addItemToPlayQueue()), 0);
    }

    // A complete list with a single song is treated like a lone song: the user's queue follows it
    // and the type is "playQueue" with an empty entity id. Unlike a song given to playItem, it is
    // counted as one entity song.
    void loneSongOfAListPlaysBeforeTheQueue()
    {
        MusicPlayState &state = MusicPlayState::instance();
        state.setUserPlayQueue(PlayerQueues::fromJson(items({7, 8})));
        const QJsonObject single{{"id", 40}, {"songs", QJsonArray{m.data.songs.value(5)}}, {"all_songs_included", true}};
        await(PlayerActions::playSongOnList(40, single, "album", m.data.itemOf(5)));
        QCOMPARE(songIds(state.activePlayerQueue()), (IdList{5, 7, 8}));
        QCOMPARE(state.activeQueueNonPlayQueueSongCount(), 1);
        QCOMPARE(state.playEntityType(), std::optional<QString>("playQueue"));
        QCOMPARE(state.playEntityId(), QString());
    }

    void playPagePlaysEntityAfterEntity()
    {
        // A song entity carries its item under "song", while the other kinds carry an array under
        // "songs".
        const QJsonArray entities{
            QJsonObject{{"entity_id", 2}, {"entity_type", "song"}, {"song", m.data.itemOf(2)}},
            QJsonObject{{"entity_id", 20}, {"entity_type", "profile"}, {"songs", items({4, 5})}},
        };
        int loadMoreCalls = 0;
        // The longer page repeats the first two entities and adds a third, because loadMore
        // returns the whole page and not just the addition. The list must therefore end up with 3
        // entities, not 5. Building it in a lambda that is called at once lets it be const.
        const QJsonArray longer = [&] {
            QJsonArray all = entities;
            all.append(QJsonObject{{"entity_id", 30}, {"entity_type", "playlist"}, {"songs", items({6})}});
            return all;
        }();
        // The counter is captured by reference so that the test sees the calls; the page is
        // captured by value.
        MusicPlayState::LoadMoreFn loadMore = [&loadMoreCalls, longer]() -> QCoro::Task<PlayPage> {
            ++loadMoreCalls;
            co_return PlayPages::fromJson(longer);
        };
        MusicPlayState &state = MusicPlayState::instance();
        await(PlayerActions::playPageSongs(PlayPages::fromJson(entities), loadMore, "discover"));
        // Only the first entity's song is queued at first. Later entities join when the player
        // reaches them.
        QCOMPARE(songIds(state.activePlayerQueue()), IdList{2});
        QCOMPARE(state.playPageType(), std::optional<QString>("discover"));
        QCOMPARE(state.playEntityType(), std::optional<QString>("song"));
        // Near the end of the page, the page was asked for more.
        QCOMPARE(loadMoreCalls, 1);
        QCOMPARE(state.playPagePlayableEntitiesList().size(), 3);
        // Looks ahead to song 4, the first of the profile, without moving the queue or the page
        // index.
        QCOMPARE(PlayerActions::getFirstSongOnNextPlayableEntityForPlayPage(),
                 std::optional<PlayerQueueItem>(PlayerQueueItem::fromJson(m.data.itemOf(4))));

        // Song 2 was the last one queued, so this skip appends the profile's songs and moves on to
        // 4. Songs already played stay in the queue.
        await(PlayerActions::skip(SkipDirection::Next));
        QCOMPARE(songIds(state.activePlayerQueue()), (IdList{2, 4, 5}));
        QCOMPARE(currentSongId(), qint64(4));
        QCOMPARE(state.playPagePlayableEntitiesCurrentIndex(), 1);
        QCOMPARE(state.playEntityType(), std::optional<QString>("profile"));
        // Still inside the profile: 4 is followed by 5. The skip after this one leaves the profile
        // and brings in the playlist's song 6.
        await(PlayerActions::skip(SkipDirection::Next));
        QCOMPARE(currentSongId(), qint64(5));
        await(PlayerActions::skip(SkipDirection::Next));
        QCOMPARE(currentSongId(), qint64(6));
        QCOMPARE(songIds(state.activePlayerQueue()), (IdList{2, 4, 5, 6}));
        // The playlist is the last entity of the page, so there is no next song to name.
        QVERIFY(!PlayerActions::getFirstSongOnNextPlayableEntityForPlayPage());
        QVERIFY(!state.isSkippingToNextSong());
    }

    // A lone song plays only when it says it is not gated; in front of the
    // queue only a song marked as denied is refused.
    void songGate_data()
    {
        QTest::addColumn<QJsonObject>("song");
        QTest::addColumn<bool>("queueFilled");
        QTest::addColumn<bool>("plays");
        // The missing flag is a case of its own: the song is refused when alone but plays when the
        // queue has songs behind it.
        const QJsonObject noFlag{{"id", 50}, {"title", "Secret"}, {"path", "https://media.test/secret.wav"}};
        QJsonObject denied = noFlag;
        denied.insert("gate_denied", true);
        QJsonObject allowed = noFlag;
        allowed.insert("gate_denied", false);
        QTest::newRow("no flag, alone") << noFlag << false << false;
        QTest::newRow("no flag, before the queue") << noFlag << true << true;
        QTest::newRow("denied, alone") << denied << false << false;
        // The flag sits one level down, inside "entity", and must be found there as well.
        QTest::newRow("denied in its entity, before the queue") << QJsonObject{{"entity", denied}} << true << false;
        QTest::newRow("not denied, alone") << allowed << false << true;
        QTest::newRow("not denied in its entity, alone") << QJsonObject{{"entity", allowed}} << false << true;
    }

    void songGate()
    {
        QFETCH(QJsonObject, song);
        QFETCH(bool, queueFilled);
        QFETCH(bool, plays);
        MusicPlayState &state = MusicPlayState::instance();
        if (queueFilled)
            state.setUserPlayQueue(PlayerQueues::fromJson(items({7})));
        await(PlayerActions::playItem(50, song, "song"));
        // Runs before the toast is read on both paths, so that no toast and a shown toast are
        // judged at the same point.
        FrameScheduler::flush();
        const ToastPresenter &toast = ToastPresenter::instance();
        if (plays) {
            QCOMPARE(state.currentSongId(), QStringLiteral("50"));
            QCOMPARE(m.backend()->source(), QStringLiteral("https://media.test/secret.wav"));
            QVERIFY(!toast.isVisible());
            return;
        }
        // A refusal must leave nothing behind: no current song, no active queue, nothing opened in
        // the output, and the user's queue as it was.
        QVERIFY(!state.hasCurrentSong());
        QVERIFY(state.activePlayerQueue().isEmpty());
        QCOMPARE(m.backend()->openCount(), 0);
        QVERIFY(!m.backend()->hasSource());
        QCOMPARE(songIds(state.userPlayQueue()), queueFilled ? IdList{7} : IdList());
        QVERIFY(toast.isVisible());
        QCOMPARE(toast.title(), QStringLiteral(
                                    "Secret is a collectible-gated song. You need to own the collectible to listen to it"));
        QCOMPARE(toast.durationMs(), 5000);
    }

    // A platform-relative path streams from the platform origin; the cache
    // is asked under the path as the song gives it.
    void songAddressOnTheOrigin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("opened");
        // QtTest runs a data function before init, so the origin is read after the fixture was
        // started but before it begins this test.
        const QString origin = m.platform.origin();
        QTest::newRow("leading slash") << "/media/song42.wav" << origin + "/media/song42.wav";
        QTest::newRow("no leading slash") << "media/song42.wav" << origin + "/media/song42.wav";
        // In a URL reference two leading slashes would introduce a host, here "media". The
        // expected address shows that the text is taken as a path on the origin instead.
        QTest::newRow("two leading slashes") << "//media/song42.wav" << origin + "/media/song42.wav";
        QTest::newRow("full address") << "https://media.test/song42.wav" << "https://media.test/song42.wav";
    }

    void songAddressOnTheOrigin()
    {
        QFETCH(QString, path);
        QFETCH(QString, opened);
        // Song 42 is made anew for each row, since only its path differs.
        m.data.songs.insert(42, PlayerTestPlatform::makeSong(42, {{"path", path}}));
        await(PlayerActions::playItem(42, m.data.songs.value(42), "song"));
        QCOMPARE(m.backend()->source(), opened);

        // Kept under the path as the song gives it, the cached file plays instead.
        await(MediaCachingService::putFile(path, "RIFF-bytes"));
        await(PlayerActions::playItem(42, m.data.songs.value(42), "song"));
        const QString cached = m.backend()->source();
        QVERIFY2(cached != opened && QFile::exists(cached), qPrintable(cached));
        QCOMPARE(cached, await(MediaCachingService::getCachedSongFile(path)));
        // The first play of a row must miss the cache, so the entry is removed and cannot turn up
        // in a later run of the same path.
        MediaCachingService::cacheManagerInstance().remove(path);
    }

    // Shuffle moves the entity's songs only; the play queue behind keeps its order.
    void shuffleKeepsThePlayQueuePart()
    {
        m.data.albums.insert(60, {1, 2, 3, 4, 5});
        MusicPlayState &state = MusicPlayState::instance();
        state.setUserPlayQueue(PlayerQueues::fromJson(items({6, 7, 8})));
        // The platform's copy of the queue, again in reverse order of the player's 6, 7, 8.
        m.data.serverQueue = {8, 7, 6};
        QJsonArray songs;
        for (qint64 id : {1, 2, 3, 4, 5})
            songs.append(m.data.songs.value(id));
        await(PlayerActions::playItem(60, QJsonObject{{"songs", songs}, {"all_songs_included", true}}, "album"));
        QCOMPARE(songIds(state.activePlayerQueue()), (IdList{1, 2, 3, 4, 5, 6, 7, 8}));

        PlayerActions::toggleShuffle();
        QVERIFY(state.shuffle());
        const IdList shuffled = songIds(state.activePlayerQueue());
        QCOMPARE(shuffled.size(), 8);
        // The entity's five songs fill positions 0 to 4, so everything from position 5 on is the
        // play queue and must be unchanged.
        QCOMPARE(shuffled.mid(5), (IdList{6, 7, 8}));
        const IdList head = shuffled.mid(0, 5);
        // Compared as sets: the same five songs must be there, in whatever order the shuffle gave
        // them.
        QCOMPARE(QSet<qint64>(head.begin(), head.end()), (QSet<qint64>{1, 2, 3, 4, 5}));
        QVERIFY(head != (IdList{1, 2, 3, 4, 5})); // the pass moves the first song away
        // The loaded song plays on.
        QCOMPARE(state.activePlayerQueueIndex(), 0);
        QCOMPARE(currentSongId(), qint64(1));

        // Turning shuffle off brings back the order from before it, not another random one.
        PlayerActions::toggleShuffle();
        QCOMPARE(songIds(state.activePlayerQueue()), (IdList{1, 2, 3, 4, 5, 6, 7, 8}));
        // The next play command turns shuffle and repeat off.
        PlayerActions::toggleShuffle();
        PlayerActions::toggleRepeat();
        await(PlayerActions::playItem(20, QJsonObject(), "profile"));
        QVERIFY(!state.shuffle());
        QVERIFY(!state.repeat());
    }

    void muteAndUnmute()
    {
        MusicPlayState &state = MusicPlayState::instance();
        await(PlayerActions::playItem(2, m.data.songs.value(2), "song"));
        state.setCurrentVolume(0.7);
        PlayerActions::muteUnmute();
        QCOMPARE(state.currentVolume(), 0.0);
        QCOMPARE(m.backend()->volume(), 0.0);
        PlayerActions::muteUnmute();
        // Unmuting goes to 0.5 and not back to the 0.7 set before muting. The state and the output
        // must agree both times.
        QCOMPARE(state.currentVolume(), 0.5);
        QCOMPARE(m.backend()->volume(), 0.5);
    }

    // With no song loaded, the play button picks a source: the first song of the user's queue,
    // here 8 from 8, 7, or the radio's first song, 11, when the queue is empty.
    void playOrPauseWithoutASong_data()
    {
        QTest::addColumn<IdList>("userQueue");
        QTest::addColumn<qint64>("plays");
        QTest::newRow("empty queue: radio") << IdList() << qint64(11);
        QTest::newRow("the queue's first song") << IdList{8, 7} << qint64(8);
    }

    void playOrPauseWithoutASong()
    {
        QFETCH(IdList, userQueue);
        QFETCH(qint64, plays);
        MusicPlayState &state = MusicPlayState::instance();
        state.setUserPlayQueue(PlayerQueues::fromJson(items(userQueue)));
        m.data.serverQueue = IdList(userQueue.rbegin(), userQueue.rend());
        await(PlayerActions::playOrPauseSong());
        QCOMPARE(currentSongId(), plays);
        QVERIFY(waitUntilPlaying(plays));

        // Then it pauses and resumes, each recorded against the listen.
        QTRY_VERIFY(!state.listenId().isEmpty());
        await(PlayerActions::playOrPauseSong());
        QVERIFY(!state.isPlaying());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayPause()), 1);
        await(PlayerActions::playOrPauseSong());
        QVERIFY(state.isPlaying());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayResumption()), 1);
        QCOMPARE(m.lastRequest(PlayerEndpoints::recordSongListenOrVideoPlayResumption()).field("listen_id"),
                 state.listenId().text);
    }

private:
    // Turns ids into queue items, keeping their order and any repeats, for use as a user queue or
    // as an entity's song list.
    QJsonArray items(const IdList &ids) const
    {
        QJsonArray out;
        for (qint64 id : ids)
            out.append(m.data.itemOf(id));
        return out;
    }

    PlayerFixture m;
};

ONDRIX_TEST_MAIN(TestPlayerPlayCommands)
#include "tst_player_play_commands.moc"
