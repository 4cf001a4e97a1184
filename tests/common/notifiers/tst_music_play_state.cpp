// The player flags the shell reads: when the floating player of narrow
// windows shows, the pages that hide it, the notices, and what the player's
// removal does to them.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/services/session_timings.h"
#include "ff/frame_scheduler.h"
#include "common/utils/session_utils.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// One row of the setter test. `apply` is called with 1 for the starting value and with 2 for a
// different one, so the two must give values that compare unequal.
struct Setter {
    const char *name;
    const char *signal; // its own signal's signature
    std::function<void(MusicPlayState &, int)> apply; // the value is chosen by the int
};

// The table is built once and handed out by reference, so the data function and the test see the
// same rows in the same order, and a row's index is enough to find it again.
const std::vector<Setter> &setters()
{
    using S = MusicPlayState;
    // Flags use `v == 2`, so 1 means false and 2 means true. Applying 1, 1, 2 therefore makes a
    // single change after the starting value is in place, on the last call.
    static const std::vector<Setter> cases = {
        {"isPlaying", "isPlayingChanged()", [](S &s, int v) { s.setIsPlaying(v == 2); }},
        {"isLoading", "isLoadingChanged()", [](S &s, int v) { s.setIsLoading(v == 2); }},
        {"shuffle", "shuffleChanged()", [](S &s, int v) { s.setShuffle(v == 2); }},
        {"repeat", "repeatChanged()", [](S &s, int v) { s.setRepeat(v == 2); }},
        {"currentVolume", "currentVolumeChanged()", [](S &s, int v) { s.setCurrentVolume(v / 4.0); }},
        {"currentSongDuration", "currentSongDurationChanged()", [](S &s, int v) { s.setCurrentSongDuration(PlayerTime::fromSeconds(v)); }},
        {"currentSong", "currentSongChanged()", [](S &s, int v) { s.setCurrentSong(QJsonObject{{"id", v}, {"title", "Song"}}); }},
        // The same song again with its map read afresh: equal, so nobody is told.
        {"currentSongFromAnEqualMap", "currentSongChanged()", [](S &s, int v) {
             // The id sits under "entity" here, while the row above has it at the top level of the
             // map.
             s.setCurrentSong(PlayerQueueItem::fromJson(QJsonObject{{"entity", QJsonObject{{"id", v}}}}));
         }},
        {"currentSongFanned", "currentSongChanged()", [](S &s, int v) {
             // The flag is tested with song 4 in place. The guard lets the song change only in the
             // first call, before the spies exist; after that only the flag can move. Without it
             // each call would set the song again and mix that into the result.
             if (s.currentSongId() != QStringLiteral("4"))
                 s.setCurrentSong(QJsonObject{{"id", 4}});
             s.setCurrentSongFanned(v == 2);
         }},
        {"playEntityId", "playEntityIdChanged()", [](S &s, int v) { s.setPlayEntityId(QString::number(v)); }},
        {"playEntityType", "playEntityTypeChanged()", [](S &s, int v) { s.setPlayEntityType(QStringLiteral("album%1").arg(v)); }},
        {"playPageType", "playPageTypeChanged()", [](S &s, int v) { s.setPlayPageType(v == 1 ? std::nullopt : std::optional<QString>(QStringLiteral("discover"))); }},
        {"activePlayerQueue", "activePlayerQueueChanged()", [](S &s, int v) { s.setActivePlayerQueue(PlayerQueues::fromJson(QJsonArray{QJsonObject{{"id", v}}})); }},
        {"activePlayerQueueIndex", "activePlayerQueueIndexChanged()", [](S &s, int v) { s.setActivePlayerQueueIndex(v); }},
        {"userPlayQueue", "userPlayQueueChanged()", [](S &s, int v) { s.setUserPlayQueue(PlayerQueues::fromJson(QJsonArray{v})); }},
        {"listenId", "listenIdChanged()", [](S &s, int v) { s.setListenId(ListenId::fromJson(QStringLiteral("listen-%1").arg(v))); }},
        // The platform writes one id as 5, 5.0 or "5": each call sends the
        // next form, and only another id is a change.
        {"listenIdInAnyForm", "listenIdChanged()", [](S &s, int v) {
             // The counter lives across calls, so the test's three calls with 1, 1, 2 send 1, then
             // 1.0, then "2". The second has another form but the same id and must stay silent;
             // the third is a new id.
             static int call = 0;
             const QJsonValue forms[] = {QJsonValue(v), QJsonValue(double(v)), QJsonValue(QString::number(v))};
             s.setListenId(ListenId::fromJson(forms[call++ % 3]));
         }},
        {"playPagePlayableEntitiesList", "playPagePlayableEntitiesListChanged()", [](S &s, int v) {
             // The number goes into both the entity's id and its song's id, so lists 1 and 2
             // differ at both levels.
             s.setPlayPagePlayableEntitiesList(PlayPages::fromJson(QJsonArray{
                 QJsonObject{{"entity_id", v}, {"entity_type", "album"}, {"songs", QJsonArray{QJsonObject{{"id", v}}}}}}));
         }},
        {"playPagePlayableEntitiesCurrentIndex", "playPagePlayableEntitiesCurrentIndexChanged()", [](S &s, int v) { s.setPlayPagePlayableEntitiesCurrentIndex(v); }},
        {"songPlayabilityCallErrorMessage", "songPlayabilityCallErrorMessageChanged()", [](S &s, int v) { s.setSongPlayabilityCallErrorMessage(QString::number(v)); }},
        {"playerBackgroundPrimaryColor", "playerBackgroundPrimaryColorChanged()", [](S &s, int v) { s.setPlayerBackgroundPrimaryColor(QColor(v, 0, 0)); }},
        {"mobileBottomPlayerPositionY", "mobileBottomPlayerPositionYChanged()", [](S &s, int v) { s.setMobileBottomPlayerPositionY(10.0 * v); }},
        {"showingFullScreenPlayerMobile", "showingFullScreenPlayerMobileChanged()", [](S &s, int v) { s.setShowingFullScreenPlayerMobile(v == 2); }},
        {"visualizerPositionAfterSeek", "visualizerPositionAfterSeekChanged()", [](S &s, int v) { s.setVisualizerPositionAfterSeek(PlayerTime::fromSeconds(v), true); }},
        {"hiddenOnPages", "listOfScreensToHideMobileBottomPlayerChanged()", [](S &s, int v) {
             // Value 1 removes a route that is not on the list, which has to be silent as well;
             // value 2 adds it, which is the one change. The route stays on the list after this
             // row.
             if (v == 2)
                 s.addRouteToListOfScreensToHideMobileBottomPlayer(QStringLiteral("/Hidden"));
             else
                 s.removeRouteFromListOfScreensToHideMobileBottomPlayer(QStringLiteral("/Hidden"));
         }},
    };
    return cases;
}
} // namespace

// All tests here work on the one player state object, and nothing resets it between them. Each
// test sets the inputs it depends on, or records the old value first, and some rely on the order
// in which they are declared.
class MusicPlayStateTest : public QObject {
    Q_OBJECT

private slots:
    void floatingPlayer_data()
    {
        QTest::addColumn<bool>("showBottomPlayer");
        QTest::addColumn<bool>("song");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("shown");

        // 1079 and 1080 lie on the two sides of the limit: the floating player shows below 1080
        // and no longer at 1080 itself.
        QTest::newRow("narrow, playing") << true << true << 1079.0 << true;
        QTest::newRow("large window") << true << true << 1080.0 << false;
        QTest::newRow("no song") << true << false << 800.0 << false;
        QTest::newRow("bottom player hidden") << false << true << 800.0 << false;
    }

    void floatingPlayer()
    {
        QFETCH(bool, showBottomPlayer);
        QFETCH(bool, song);
        QFETCH(double, width);
        QFETCH(bool, shown);

        MusicPlayState &player = MusicPlayState::instance();
        // The state left by the row before is the baseline. After "narrow, playing" the player is
        // shown, so "large window" must give a notice; "no song" then goes from hidden to hidden
        // and must give none.
        const bool was = player.showMobileFloatingPlayer();
        QSignalSpy told(&player, &MusicPlayState::showMobileFloatingPlayerChanged);
        // The order of the inputs matters for the silent rows. For "no song" the song is cleared
        // while the window is still 1080 wide, and only then does it shrink to 800, so the player
        // never qualifies in between. Narrowing first would pass through a state where it should
        // show.
        player.setShowBottomPlayer(showBottomPlayer);
        if (song)
            player.setCurrentSong(QJsonObject{{"id", 3}});
        else
            player.clearCurrentSong();
        // The window's size is one of its inputs: the notice follows the window's.
        WindowMetrics::instance().setWindowSize(QSizeF(width, 700));
        // Runs scheduled frame work now, so that a notice waiting for the frame is counted before
        // the checks below.
        FrameScheduler::flush();
        QCOMPARE(player.showMobileFloatingPlayer(), shown);
        // Works in both directions: a change without a notice fails, and so does a notice without
        // a change.
        QCOMPARE(told.isEmpty(), was == shown);
        // The desktop player needs the same flag and song but takes over from 1080 up, so the two
        // players are never expected together.
        QCOMPARE(player.showDesktopBottomPlayer(), showBottomPlayer && song && width >= 1080);
    }

    void pagesThatHideThePlayer_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<bool>("hidden");

        // The route list is empty here, so the answer comes from the function itself and not from
        // a registered route.
        QTest::newRow("visualizer, always") << "/MobileVisualizerScreen" << QStringList() << true;
        QTest::newRow("on the list") << "/PlayQueueScreen" << QStringList{"/PlayQueueScreen"} << true;
        QTest::newRow("elsewhere") << "/HomeScreen" << QStringList{"/PlayQueueScreen"} << false;
    }

    void pagesThatHideThePlayer()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, routes);
        QFETCH(bool, hidden);
        // Location and routes are both passed in, so this check neither reads nor changes the
        // shared list.
        QCOMPARE(MusicPlayState::bottomPlayerHiddenOnThisPage(location, routes), hidden);
    }

    // Expects the list to be empty at the start. It has to stay ahead of the setter test, whose
    // "hiddenOnPages" row leaves "/Hidden" behind.
    void hideListKeepsEachRouteOnce()
    {
        MusicPlayState &player = MusicPlayState::instance();
        player.addRouteToListOfScreensToHideMobileBottomPlayer(QStringLiteral("/A"));
        player.addRouteToListOfScreensToHideMobileBottomPlayer(QStringLiteral("/A"));
        QCOMPARE(player.listOfScreensToHideMobileBottomPlayer(), QStringList{"/A"});
        player.removeRouteFromListOfScreensToHideMobileBottomPlayer(QStringLiteral("/A"));
        QVERIFY(player.listOfScreensToHideMobileBottomPlayer().isEmpty());
    }

    void eachSetterTellsOnlyItsOwnChange_data()
    {
        // A row carries only its index into the shared table; the test looks the setter up again.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(setters().size()); ++i)
            QTest::newRow(setters()[i].name) << i;
    }

    void eachSetterTellsOnlyItsOwnChange()
    {
        QFETCH(int, row);
        const Setter &c = setters()[row];
        MusicPlayState &player = MusicPlayState::instance();
        // Brings the player to a known value before any spy exists, since earlier tests may have
        // left something else. It also takes side effects out of the count: going from no song to
        // song 1 may change whether a player shows, while going from song 1 to song 2 does not.
        c.apply(player, 1);
        QSignalSpy any(&player, &MusicPlayState::notified);
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject *meta = player.metaObject();
        // Starting at `methodOffset()` skips what is inherited from QObject, such as `destroyed`.
        // A signal added to the class later is watched without a change here.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            // `notified` accompanies every change and has its own spy above; in this list it would
            // count as a foreign signal and fail each row.
            if (m.methodType() == QMetaMethod::Signal && m.name() != "notified")
                spies.push_back(std::make_unique<QSignalSpy>(&player, m));
        }

        c.apply(player, 1); // the value it holds: nobody is told
        QCOMPARE(any.count(), 0);
        for (const auto &spy : spies)
            QVERIFY2(spy->isEmpty(), spy->signal().constData());

        c.apply(player, 2);
        // One change gives one general notice, however many forms or steps the setter went
        // through.
        QCOMPARE(any.count(), 1);
        for (const auto &spy : spies) {
            // The spy reports the full signature, such as "isPlayingChanged()", so the table's
            // text must match it exactly, parentheses included.
            const bool own = spy->signal() == QByteArray(c.signal);
            QVERIFY2(spy->count() == (own ? 1 : 0), spy->signal().constData());
        }
    }

    // A play page's entity as the player reads it once: its id as text, its
    // type, and the songs it queues.
    void playPageEntityOfItsMap_data()
    {
        QTest::addColumn<QJsonValue>("element");
        QTest::addColumn<QString>("entityId");
        QTest::addColumn<QString>("entityType"); // "-" for none
        QTest::addColumn<QStringList>("songIds");

        const QJsonObject song{{"id", 7}, {"title", "Seven"}};
        QTest::newRow("song") << QJsonValue(QJsonObject{{"entity_id", 7}, {"entity_type", "song"}, {"song", song}})
                              << "7" << "song" << QStringList{"7"};
        // A song entity queues its one item, also when the map has no song.
        QTest::newRow("song without its map") << QJsonValue(QJsonObject{{"entity_id", "7"}, {"entity_type", "song"}})
                                              << "7" << "song" << QStringList{""};
        // Covers two differences at once: 12.0 becomes "12" without a decimal part, and the songs
        // may be wrapped in "entity" or carry their id directly, as number or text, giving "7" and
        // "8".
        QTest::newRow("album, id with a fraction part")
            << QJsonValue(QJsonObject{{"entity_id", 12.0},
                                      {"entity_type", "album"},
                                      {"songs", QJsonArray{QJsonObject{{"entity", song}}, QJsonObject{{"id", "8"}}}}})
            << "12" << "album" << QStringList{"7", "8"};
        // Songs are read from "songs" even when nothing says what type the entity is.
        QTest::newRow("no type") << QJsonValue(QJsonObject{{"entity_id", 3}, {"songs", QJsonArray{song}}}) << "3"
                                 << "-" << QStringList{"7"};
        // Not a map: an empty entity that keeps its place.
        QTest::newRow("not a map") << QJsonValue(5) << "" << "-" << QStringList();
    }

    void playPageEntityOfItsMap()
    {
        QFETCH(QJsonValue, element);
        QFETCH(QString, entityId);
        QFETCH(QString, entityType);
        QFETCH(QStringList, songIds);

        // A plain entity goes first so that the tested one lands at index 1. If an element that is
        // not a map were dropped, the size would be 1 and the place of later entities would shift.
        const PlayPage page = PlayPages::fromJson(QJsonArray{QJsonObject{{"entity_id", 1}}, element});
        QCOMPARE(page.size(), 2);
        const PlayPageEntity &entity = page.at(1);
        QCOMPARE(entity.entityId, entityId);
        // The dash replaces a missing type, which keeps it distinct from a type that is present
        // but empty.
        QCOMPARE(entity.entityType.value_or(QStringLiteral("-")), entityType);
        QStringList ids;
        for (const PlayerQueueItem &item : entity.songs)
            ids << item.id();
        QCOMPARE(ids, songIds);
    }

    void removingThePlayerHidesAndEmptiesIt()
    {
        // The clearing of the song waits for this delay, so 1 ms keeps the test short. The setting
        // is not put back, which matters to any test added after this one.
        SessionTimings::setCurrentSongClearDelayMs(1);
        MusicPlayState &player = MusicPlayState::instance();
        player.setShowBottomPlayer(true);
        player.setCurrentSong(QJsonObject{{"id", 3}});
        // Moves the player away from its initial position, so that the reset checked below can be
        // seen.
        player.setMobileBottomPlayerPositionY(240);
        // Runs the event loop until the coroutine has finished; the checks after it would
        // otherwise look at a player that is only partly removed.
        QCoro::waitFor(Utils::deletePlayer());
        QVERIFY(!player.showBottomPlayer());
        QCOMPARE(player.mobileBottomPlayerPositionY(), player.initialMobileBottomPlayerPositionY());
        QVERIFY(!player.hasCurrentSong());
    }
};

ONDRIX_TEST_GUILESS_MAIN(MusicPlayStateTest)
#include "tst_music_play_state.moc"
