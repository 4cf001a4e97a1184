// One's own music: the library's playlists open a playlist, whose songs are
// reordered by holding one and dragging it below the next; a song's action
// sheet adds it to the play queue; on a short window the playlist's bar
// stays at the top while the wheel turned over it scrolls the details away
// under it, and a row held over that bar scrolls the page back.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include "ff/haptic_feedback.h"

#include <QPointer>
#include <cmath>
#include <QQuickItem>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneyLibrary : public QObject {
    Q_OBJECT

    JourneyFixture f;

    // The song titles of the playlist page, top to bottom.
    QStringList playlistTitles() { return journeys::songTitles(f, QStringLiteral("playlistSongList")); }
    // The row of the playlist page that shows `title`.
    QQuickItem *rowOf(const QString &title) { return journeys::songRowOf(f, title, QStringLiteral("playlistSongList")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void playlistOpensFromTheLibrary()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")), qPrintable(f.error()));
        QQuickItem *tabs = f.waitForShown(QStringLiteral("libraryTabRow"));
        QVERIFY2(tabs, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Playlists"), tabs), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("library-playlists")), qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Night drives"), f.shown(QStringLiteral("libraryContent"))), qPrintable(f.error()));
        // The page's first visit explains it: closed, the page takes input.
        QQuickItem *tour = f.waitForShown(QStringLiteral("playlistPageTour"));
        QVERIFY2(tour, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("tourSkip"), tour), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("tourSkip")), qPrintable(f.error()));
        // The overlay takes presses until it has faded out.
        QVERIFY2(f.waitForGone(QStringLiteral("playlistPageTour")), qPrintable(f.error()));
        // demo/data/playlists.json: Night Drive, then First Light.
        QVERIFY2(f.waitFor([&] { return playlistTitles() == QStringList{"Night Drive", "First Light"}; },
                           QStringLiteral("the playlist showing its two songs (shown: %1)").arg(playlistTitles().join(", "))),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("playlist")), qPrintable(f.error()));
    }

    void dragReordersThePlaylist()
    {
        QPointer<QQuickItem> first = rowOf(QStringLiteral("Night Drive"));
        QPointer<QQuickItem> second = rowOf(QStringLiteral("First Light"));
        QVERIFY2(first && second, qPrintable(f.describeScreen()));
        const QPoint from = first->mapToScene(QPointF(first->width() / 3, first->height() / 2)).toPoint();
        const QPoint to = second->mapToScene(QPointF(second->width() / 3, second->height() * 0.9)).toPoint();
        QTest::mousePress(f.window(), Qt::LeftButton, {}, from);
        // Held, the row lifts for dragging.
        QVERIFY2(f.waitFor([&] { return first && first->property("dragging").toBool(); }, QStringLiteral("the held row lifting")),
                 qPrintable(f.error()));
        const int tapsLifted = HapticFeedback::instance().lightImpactCount();
        constexpr int kMoves = 10;
        for (int i = 1; i <= kMoves; ++i)
            QTest::mouseMove(f.window(), from + (to - from) * i / kMoves);
        // Brought over the next row, the held row answers with a light tap.
        QVERIFY2(f.waitFor([&] { return HapticFeedback::instance().lightImpactCount() > tapsLifted; },
                           QStringLiteral("a light tap as the held row came over the next one")),
                 qPrintable(f.error()));
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, to);
        QVERIFY2(f.waitFor([&] { return playlistTitles() == QStringList{"First Light", "Night Drive"}; },
                           QStringLiteral("the playlist in its new order (shown: %1)").arg(playlistTitles().join(", "))),
                 qPrintable(f.error()));
    }

    void songActionSheetAddsToTheQueue()
    {
        QQuickItem *row = rowOf(QStringLiteral("Night Drive"));
        QVERIFY2(row, qPrintable(f.describeScreen()));
        QVERIFY2(f.clickShown(QStringLiteral("songMenu"), row), qPrintable(f.error()));
        QQuickItem *add = f.waitForShown(QStringLiteral("row_playQueue"));
        QVERIFY2(add, qPrintable(f.error()));
        QVERIFY2(f.shownTexts(add).contains(QStringLiteral("Add to play queue")), qPrintable(f.shownTexts(add).join(", ")));
        QVERIFY2(f.shoot(QStringLiteral("song-actions")), qPrintable(f.error()));
        QVERIFY2(f.click(add), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Added to play queue")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("row_playQueue")), qPrintable(f.error()));
        // Opened again, the sheet offers to take it out of the queue.
        QVERIFY2(f.clickShown(QStringLiteral("songMenu"), row), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Remove from play queue")), qPrintable(f.error()));
        // In place before it is closed: a sheet still sliding in is not yet
        // there to close, and would stay over the page.
        QVERIFY2(f.waitForShown(QStringLiteral("row_playQueue")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("row_playQueue")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("sheetPanel")), qPrintable(f.error()));
    }

    void theBarStaysPinnedWhileTheDetailsScrollAway()
    {
        // Short enough for the page to scroll its two songs.
        QVERIFY2(f.resize(QSize(1440, 460)), qPrintable(f.error()));
        QQuickItem *list = f.waitForShown(QStringLiteral("playlistSongList"));
        QQuickItem *bar = f.waitForShown(QStringLiteral("playlistAppBar"));
        QQuickItem *cover = f.waitForShown(QStringLiteral("playlistCover"));
        QVERIFY2(list && bar && cover, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return !list->property("moving").toBool(); }, QStringLiteral("the page at rest")),
                 qPrintable(f.error()));
        const double barTop = bar->mapToScene(QPointF()).y();
        const double barBottom = barTop + bar->height();
        // The bar at the page's top, the details 66 below it.
        QCOMPARE(barTop, list->mapToScene(QPointF()).y());
        const double coverTop = cover->mapToScene(QPointF()).y();
        QCOMPARE(coverTop, barTop + 66);
        const double startY = list->property("contentY").toDouble();
        // The wheel turned over the bar scrolls the page under it.
        QVERIFY2(f.wheel(bar, -3), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return list->property("atYEnd").toBool() && !list->property("moving").toBool(); },
                           QStringLiteral("the page scrolled to its end")),
                 qPrintable(f.error()));
        QCOMPARE(bar->mapToScene(QPointF()).y(), barTop);
        // The details went up as far as the page scrolled, under the bar.
        const double scrolled = list->property("contentY").toDouble() - startY;
        QCOMPARE(cover->mapToScene(QPointF()).y(), coverTop - scrolled);
        QVERIFY2(cover->mapToScene(QPointF()).y() < barBottom,
                 qPrintable(QStringLiteral("scrolled %1, the cover at %2 below the bar's %3")
                                .arg(scrolled).arg(cover->mapToScene(QPointF()).y()).arg(barBottom)));
        QVERIFY2(f.shownWithText(QStringLiteral("Night drives"), bar), qPrintable(f.describeScreen()));
        QVERIFY2(f.shoot(QStringLiteral("playlist-scrolled")), qPrintable(f.error()));
        QVERIFY2(f.wheel(bar, 3), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return list->property("atYBeginning").toBool() && !list->property("moving").toBool(); },
                           QStringLiteral("the page back at its top")),
                 qPrintable(f.error()));
        QVERIFY2(f.resize(QSize(1440, 900)), qPrintable(f.error()));
    }

    // On a short window scrolled to its end, a row held and brought onto the
    // pinned bar scrolls the page back to its top while the hand stays there;
    // let go over the bar, it goes back to its place and the order stays.
    void aRowHeldOverThePinnedBarScrollsThePageBack()
    {
        QVERIFY2(f.resize(QSize(1440, 460)), qPrintable(f.error()));
        QQuickItem *list = f.waitForShown(QStringLiteral("playlistSongList"));
        QQuickItem *bar = f.waitForShown(QStringLiteral("playlistAppBar"));
        QVERIFY2(list && bar, qPrintable(f.error()));
        QVERIFY2(f.wheel(bar, -3), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return list->property("atYEnd").toBool() && !list->property("moving").toBool(); },
                           QStringLiteral("the page scrolled to its end")),
                 qPrintable(f.error()));
        const double endY = list->property("contentY").toDouble();
        const QStringList order = playlistTitles();
        QCOMPARE(order.size(), 2);
        QPointer<QQuickItem> held = rowOf(order.last());
        QVERIFY2(held, qPrintable(f.describeScreen()));
        const QPoint from = held->mapToScene(QPointF(held->width() / 3, held->height() / 2)).toPoint();
        const QPoint onBar = bar->mapToScene(QPointF(held->width() / 3, bar->height() / 2)).toPoint();
        QTest::mousePress(f.window(), Qt::LeftButton, {}, from);
        QVERIFY2(f.waitFor([&] { return held && held->property("dragging").toBool(); }, QStringLiteral("the held row lifting")),
                 qPrintable(f.error()));
        constexpr int kMoves = 10;
        for (int i = 1; i <= kMoves; ++i)
            QTest::mouseMove(f.window(), from + (onBar - from) * i / kMoves);
        // Where the hand holds the row; the page scrolls, the row stays.
        const double heldAt = held->mapToScene(QPointF()).y();
        QVERIFY2(f.waitFor([&] { return list->property("atYBeginning").toBool(); },
                           QStringLiteral("the page scrolled back to its top under the held row")),
                 qPrintable(f.error()));
        QVERIFY(list->property("contentY").toDouble() < endY);
        QVERIFY2(held && std::abs(held->mapToScene(QPointF()).y() - heldAt) < 1,
                 qPrintable(QStringLiteral("the held row at %1, held at %2")
                                .arg(held ? held->mapToScene(QPointF()).y() : -1).arg(heldAt)));
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, onBar);
        QVERIFY2(f.waitFor([&] { return held && !held->property("dragging").toBool()
                                    && held->mapToScene(QPointF()) == held->parentItem()->mapToScene(QPointF()); },
                           QStringLiteral("the row back in its place")),
                 qPrintable(f.error()));
        QCOMPARE(playlistTitles(), order);
        QVERIFY2(f.resize(QSize(1440, 900)), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyLibrary)
#include "tst_journey_library.moc"
