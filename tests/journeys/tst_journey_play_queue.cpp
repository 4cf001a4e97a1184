// The play queue page reached from the library: its first visit explains the
// rows, a song is liked from its row's action sheet, a queued song is swiped
// away, and a song of the artist's profile plays from its Singles row (in
// the frame's player bar once Back leaves the pages over the frame).
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include <QPointer>
#include <QQuickItem>
#include <QtTest>


using journeys::JourneyFixture;

class TestJourneyPlayQueue : public QObject {
    Q_OBJECT

    JourneyFixture f;

    QStringList queueTitles() { return journeys::songTitles(f, QStringLiteral("playQueueList")); }
    QQuickItem *rowOf(const QString &title, const QString &under) { return journeys::songRowOf(f, title, under); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void queuePageOpensFromTheLibrary()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")), qPrintable(f.error()));
        // "Play all" joins the header row once the listings are read, moving the
        // queue button aside: the click waits for the row in its final place.
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *box = f.shown(QStringLiteral("goToPlayQueueBox"));
                     QQuickItem *playAll = f.shown(QStringLiteral("playAllArea"));
                     return box && playAll && box->mapToScene(QPointF(box->width(), 0)).x() <= playAll->mapToScene(QPointF(0, 0)).x();
                 }, QStringLiteral("the library's header row laid out with \"Play all\"")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("goToPlayQueueBox")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("playQueueScreen")), qPrintable(f.error()));
        // Its first visit lights the first row.
        QVERIFY2(f.waitForText(QStringLiteral("Click to play a song or drag it to the left to remove from play queue")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("play-queue-tour")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("playQueuePageTour")), qPrintable(f.error()));
        // demo/data/play_queue_seeds.json: 704 then 703 on the server, newest first here.
        QVERIFY2(f.waitFor([&] { return queueTitles() == QStringList{"Harbor Bell", "Slow Tide"}; },
                           QStringLiteral("the queue showing its two songs (shown: %1)").arg(queueTitles().join(", "))),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("play-queue")), qPrintable(f.error()));
    }

    void aSongIsLikedFromItsRow()
    {
        QQuickItem *row = rowOf(QStringLiteral("Harbor Bell"), QStringLiteral("playQueueList"));
        QVERIFY2(row, qPrintable(f.describeScreen()));
        // The tour scrolled the row into view: the list has come to rest.
        QQuickItem *list = f.shown(QStringLiteral("playQueueList"));
        QVERIFY2(f.waitFor([&] { return list && !list->property("moving").toBool(); }, QStringLiteral("the queue at rest")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("songMenu"), row), qPrintable(f.error()));
        QQuickItem *like = f.waitForShown(QStringLiteral("row_like"));
        QVERIFY2(like, qPrintable(f.error()));
        QVERIFY2(f.shownTexts(like).contains(QStringLiteral("Like song")), qPrintable(f.shownTexts(like).join(", ")));
        QVERIFY2(f.click(like), qPrintable(f.error()));
        // The like went through: the open sheet offers to take it back.
        QVERIFY2(f.waitFor([&] { return f.shownTexts(like).contains(QStringLiteral("Unlike song")); },
                           QStringLiteral("the like row turning to \"Unlike song\"")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("play-queue-liked")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("row_like")), qPrintable(f.error()));
    }

    void aQueuedSongIsSwipedAway()
    {
        // The song's sheet has slid away.
        QVERIFY2(f.waitForGone(QStringLiteral("sheetPanel")), qPrintable(f.error()));
        QPointer<QQuickItem> row = rowOf(QStringLiteral("Slow Tide"), QStringLiteral("playQueueList"));
        QVERIFY2(row, qPrintable(f.describeScreen()));
        // A press on a list still moving stops it rather than reaching the row.
        QQuickItem *list = f.shown(QStringLiteral("playQueueList"));
        QVERIFY2(f.waitFor([&] { return list && !list->property("moving").toBool(); }, QStringLiteral("the queue at rest")),
                 qPrintable(f.error()));
        const QPoint from = row->mapToScene(QPointF(row->width() * 0.7, row->height() / 2)).toPoint();
        const QPoint to = row->mapToScene(QPointF(row->width() * 0.2, row->height() / 2)).toPoint();
        QVERIFY2(f.drag(from, to), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Success")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return queueTitles() == QStringList{"Harbor Bell"}; },
                           QStringLiteral("the swiped song gone from the queue (shown: %1)").arg(queueTitles().join(", "))),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("play-queue-swiped")), qPrintable(f.error()));
    }

    void aSingleOfTheArtistPlaysFromItsRow()
    {
        QQuickItem *row = rowOf(QStringLiteral("Harbor Bell"), QStringLiteral("playQueueList"));
        QVERIFY2(row, qPrintable(f.describeScreen()));
        QVERIFY2(f.clickShown(QStringLiteral("songArtist"), row), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("profileScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Singles"), f.shown(QStringLiteral("profileMusicLists"))), qPrintable(f.error()));
        QQuickItem *single = f.waitForShown(QStringLiteral("profileSongPlay_703"));
        QVERIFY2(single, qPrintable(f.error()));
        QVERIFY2(journeys::scrollIntoView(f, QStringLiteral("profileScroller"), single), qPrintable(f.error()));
        QCOMPARE(single->property("contextType").toString(), QStringLiteral("profile"));
        QVERIFY2(f.click(f.shown(QStringLiteral("songTitle"), single)), qPrintable(f.error()));
        // The profile page covers the frame and its player bar: back to the frame.
        QVERIFY2(journeys::backToTheFrame(f), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *title = f.shown(QStringLiteral("playerTitle"));
                     return title && title->property("text").toString() == QStringLiteral("Harbor Bell");
                 }, QStringLiteral("the player bar playing Harbor Bell")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::positionMoves(f), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("profile-single-playing")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyPlayQueue)
#include "tst_journey_play_queue.moc"
