// The player flags the shell reads: when the floating player of narrow
// windows shows, the pages that hide it, the notices, and what the player's
// removal does to them.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/services/session_hooks.h"
#include "ff/frame_scheduler.h"
#include "common/utils/session_utils.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

class MusicPlayStateTest : public QObject {
    Q_OBJECT

private slots:
    void floatingPlayer_data()
    {
        QTest::addColumn<bool>("showBottomPlayer");
        QTest::addColumn<bool>("song");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("shown");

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
        QSignalSpy notices(&player, &MusicPlayState::notified);
        player.setShowBottomPlayer(showBottomPlayer);
        player.setCurrentSong(song ? QJsonValue(QJsonObject{{"id", 3}}) : QJsonValue(QJsonValue::Null));
        AppState::instance().setWindowSize(QSizeF(width, 700));
        FrameScheduler::flush();
        QCOMPARE(player.showMobileFloatingPlayer(), shown);
        // The window's size is one of its inputs.
        QVERIFY(notices.count() >= 3);
    }

    void pagesThatHideThePlayer_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<bool>("hidden");

        QTest::newRow("visualizer, always") << "/MobileVisualizerScreen" << QStringList() << true;
        QTest::newRow("on the list") << "/PlayQueueScreen" << QStringList{"/PlayQueueScreen"} << true;
        QTest::newRow("elsewhere") << "/HomeScreen" << QStringList{"/PlayQueueScreen"} << false;
    }

    void pagesThatHideThePlayer()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, routes);
        QFETCH(bool, hidden);
        QCOMPARE(MusicPlayState::bottomPlayerHiddenOnThisPage(location, routes), hidden);
    }

    void hideListKeepsEachRouteOnce()
    {
        MusicPlayState &player = MusicPlayState::instance();
        player.addRouteToListOfScreensToHideMobileBottomPlayer(QStringLiteral("/A"));
        player.addRouteToListOfScreensToHideMobileBottomPlayer(QStringLiteral("/A"));
        QCOMPARE(player.listOfScreensToHideMobileBottomPlayer(), QStringList{"/A"});
        player.removeRouteFromListOfScreensToHideMobileBottomPlayer(QStringLiteral("/A"));
        QVERIFY(player.listOfScreensToHideMobileBottomPlayer().isEmpty());
    }

    void mobileFullScreenNotifiesOnAChangeOnly()
    {
        MusicPlayState &player = MusicPlayState::instance();
        player.setShowingFullScreenPlayerMobile(false);
        QSignalSpy notices(&player, &MusicPlayState::notified);
        player.setShowingFullScreenPlayerMobile(false);
        QCOMPARE(notices.count(), 0);
        player.setShowingFullScreenPlayerMobile(true);
        QCOMPARE(notices.count(), 1);
        player.setShowingFullScreenPlayerMobile(false);
    }

    void removingThePlayerHidesAndEmptiesIt()
    {
        SessionTimings::setCurrentSongClearDelayMs(1);
        MusicPlayState &player = MusicPlayState::instance();
        player.setShowBottomPlayer(true);
        player.setCurrentSong(QJsonObject{{"id", 3}});
        player.setMobileBottomPlayerPositionY(240);
        QCoro::waitFor(Utils::deletePlayer());
        QVERIFY(!player.showBottomPlayer());
        QCOMPARE(player.mobileBottomPlayerPositionY(), player.initialMobileBottomPlayerPositionY());
        QVERIFY(!player.hasCurrentSong());
    }
};

ONDRIX_TEST_GUILESS_MAIN(MusicPlayStateTest)
#include "tst_music_play_state.moc"
