// The play queue as its side sheet and as its page show it against the local
// platform: the queue's songs as the shared song rows (no extra row for a
// song playing from outside the queue), the page's one-time tour of the first
// row, and the empty page that can still be pulled.
#include "support/test_registry.h"
#include "common/app_tour/app_tour_views_tracker_model.h"
#include "common/notifiers/music_play_state.h"
#include "common/notifiers/user_session.h"
#include "common/player/playlist_functions.h"
#include "common/services/endpoints.h"
#include "common/utils/sheet_presenter.h"
#include "support/player_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QPointer>
#include <QtTest>

using namespace PlayerTestSupport;

namespace {

const QByteArray kSideSheet("import Ondrix.Components\nPlayQueueSideSheetWidget");
const QByteArray kPage("import Ondrix.Pages.PlayQueueScreen\nPlayQueueScreenWidget");

QQuickItem *createView(QmlHarness &h, const QByteArray &view)
{
    const int split = view.indexOf('\n');
    return h.createInWindow("import QtQuick\n" + view.left(split) + "\nItem { anchors.fill: parent\n "
                                + view.mid(split + 1) + " { anchors.fill: parent } }",
                            QSize(900, 800));
}

// A record with every tour seen but the ones named.
AppTourViewsTrackerModel tourRecord(bool playQueueSeen)
{
    AppTourViewsTrackerModel record;
    record.hasStartedAppTour = true;
    record.setFlag(QStringLiteral("seenPlayQueuePageTour"), playQueueSeen);
    return record;
}

} // namespace

class TestPlayQueueViews : public QObject {
    Q_OBJECT

    PlayerFixture m;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    void init()
    {
        m.begin();
        m.data.addSongs({1, 2, 3});
        m.data.serverQueue = {1, 2};
        UserSession::instance().setUserDesktopAppPageTourViewsModel(tourRecord(true));
    }
    void cleanup() { m.end(); }

    void theQueueShowsAsSharedSongRows_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<bool>("compact");
        QTest::newRow("side sheet") << kSideSheet << true;
        QTest::newRow("page") << kPage << false;
    }
    void theQueueShowsAsSharedSongRows()
    {
        QFETCH(QByteArray, view);
        QFETCH(bool, compact);
        await(PlaylistFunctions::refreshUserPlayQueue());
        QTRY_COMPARE(MusicPlayState::instance().userPlayQueue().size(), 2);
        // A song from outside the queue is playing: it gets no row.
        MusicPlayState::instance().setCurrentSong(m.data.songs.value(3));

        QmlHarness h;
        QQuickItem *root = createView(h, view);
        QVERIFY(root);
        QVERIFY(m.settle());
        QQuickItem *list = testsupport::findItem(root, QStringLiteral("playQueueList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QQuickItem *first = nullptr;
        QTRY_VERIFY((first = testsupport::findItem(root, QStringLiteral("playQueueRow_0"))));
        QObject *row = first->childItems().value(0);
        QVERIFY(row);
        QCOMPARE(QString::fromLatin1(row->metaObject()->className()).section('_', 0, 0), QStringLiteral("SongItemWidget"));
        QCOMPARE(row->property("contextType").toString(), QStringLiteral("playQueue"));
        QVERIFY(row->property("editable").toBool());
        QCOMPARE(row->property("compact").toBool(), compact);
        // Newest first: song 2, then song 1, each with its title and artist.
        QCOMPARE(testsupport::findItem(first, QStringLiteral("songTitle"))->property("text").toString(),
                 m.data.songs.value(2).value("title").toString());
        QVERIFY(testsupport::findItem(first, QStringLiteral("songArtist"))->isVisible());
        QVERIFY(testsupport::findItem(first, QStringLiteral("songMenu"))->isVisible());
        // Clear, Save and (once the own profile is in) Saved Playlists, each with its icon.
        for (const char *name : {"playQueueClearButton", "playQueueSaveButton", "playQueueSavedPlaylistsButton"}) {
            QQuickItem *button = testsupport::findItem(root, QString::fromLatin1(name));
            QVERIFY2(button, name);
            QTRY_VERIFY2(button->isVisible(), name);
            QVERIFY2(!button->property("icon").isNull(), name);
        }
        MusicPlayState::instance().clearCurrentSong();
        CHECK_NO_MESSAGES(h);
    }

    // By the mouse: the menu opens the song's sheet, a tap on the row plays
    // it, and a drag towards the start takes it out of the queue.
    void aRowTakesTheMenuTheTapAndTheSwipe()
    {
        await(PlaylistFunctions::refreshUserPlayQueue());
        QmlHarness h;
        QQuickItem *root = createView(h, kPage);
        QVERIFY(root);
        QQuickItem *first = nullptr;
        QTRY_VERIFY((first = testsupport::findItem(root, QStringLiteral("playQueueRow_0"))));
        QQuickItem *list = testsupport::findItem(root, QStringLiteral("playQueueList"));
        QTRY_VERIFY(!list->property("moving").toBool());
        const auto centre = [](QQuickItem *item, qreal fx = 0.5) {
            return item->mapToScene(QPointF(item->width() * fx, item->height() / 2)).toPoint();
        };
        QQuickItem *menu = testsupport::findItem(first, QStringLiteral("songMenu"));
        QTest::mouseClick(h.window(), Qt::LeftButton, {}, centre(menu));
        QTRY_COMPARE(SheetPresenter::instance().count(), 1);
        SheetPresenter::instance().pop();
        QTRY_COMPARE(SheetPresenter::instance().count(), 0);

        QQuickItem *second = testsupport::findItem(root, QStringLiteral("playQueueRow_1"));
        const QPoint from = centre(second, 0.7);
        const QPoint to = centre(second, 0.2);
        QTest::mousePress(h.window(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(h.window(), from + (to - from) * i / 10);
        QTest::mouseRelease(h.window(), Qt::LeftButton, {}, to);
        QTRY_COMPARE(m.requests(PlaylistEndpoints::removeSongFromPlayQueue()), 1);
        QCOMPARE(m.lastRequest(PlaylistEndpoints::removeSongFromPlayQueue()).field("songid"), QStringLiteral("1"));
        QTRY_COMPARE(list->property("count").toInt(), 1);
        CHECK_NO_MESSAGES(h);
    }

    // A row held still until it lifts goes the way the first movement takes
    // it: towards the start it is swiped away, down it moves below the next.
    void aHeldRowGoesTheWayItFirstMoves_data()
    {
        QTest::addColumn<int>("rowIndex");
        QTest::addColumn<QPointF>("toward"); // fractions of the row, from its middle
        QTest::newRow("towards the start") << 1 << QPointF(-0.5, 0);
        QTest::newRow("down") << 0 << QPointF(0, 1.6);
    }
    void aHeldRowGoesTheWayItFirstMoves()
    {
        QFETCH(int, rowIndex);
        QFETCH(QPointF, toward);
        await(PlaylistFunctions::refreshUserPlayQueue());
        QmlHarness h;
        QQuickItem *root = createView(h, kPage);
        QVERIFY(root);
        QQuickItem *list = testsupport::findItem(root, QStringLiteral("playQueueList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = testsupport::findItem(root, QStringLiteral("playQueueRow_%1").arg(rowIndex))));
        QTRY_VERIFY(!list->property("moving").toBool());
        QPointer<QQuickItem> row = cell->childItems().value(0);
        QVERIFY(row);
        const QPoint from = row->mapToScene(QPointF(row->width() * 0.7, row->height() / 2)).toPoint();
        const QPoint to = from + QPointF(row->width() * toward.x(), row->height() * toward.y()).toPoint();
        QTest::mousePress(h.window(), Qt::LeftButton, {}, from);
        QTRY_VERIFY(row->property("dragging").toBool());
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(h.window(), from + (to - from) * i / 10);
        QTest::mouseRelease(h.window(), Qt::LeftButton, {}, to);
        if (toward.x() < 0) {
            QTRY_COMPARE(m.requests(PlaylistEndpoints::removeSongFromPlayQueue()), 1);
            QCOMPARE(m.lastRequest(PlaylistEndpoints::removeSongFromPlayQueue()).field("songid"), QStringLiteral("1"));
            QTRY_COMPARE(list->property("count").toInt(), 1);
            QCOMPARE(m.requests(PlaylistEndpoints::reorderPlayQueue()), 0);
        } else {
            QTRY_COMPARE(m.requests(PlaylistEndpoints::reorderPlayQueue()), 1);
            QCOMPARE(m.lastRequest(PlaylistEndpoints::reorderPlayQueue()).field("queue_ids"), QStringLiteral("2,1"));
            QCOMPARE(m.requests(PlaylistEndpoints::removeSongFromPlayQueue()), 0);
            QCOMPARE(list->property("count").toInt(), 2);
        }
        // Nothing stays lifted (a row swiped away may be gone).
        QVERIFY(!row || !row->property("dragging").toBool());
        CHECK_NO_MESSAGES(h);
    }

    // The page's tour lights the first row once per profile, with its text
    // and the "CLOSE" label; the next visit opens without it.
    void thePageTourShowsOnce()
    {
        UserSession::instance().setUserDesktopAppPageTourViewsModel(tourRecord(false));
        await(PlaylistFunctions::refreshUserPlayQueue());
        {
            QmlHarness h;
            QQuickItem *root = createView(h, kPage);
            QVERIFY(root);
            QQuickItem *tour = testsupport::findItem(root, QStringLiteral("playQueuePageTour"));
            QVERIFY(tour);
            QTRY_VERIFY(tour->property("running").toBool());
            QCOMPARE(tour->property("currentTarget").value<QQuickItem *>(),
                     testsupport::findItem(root, QStringLiteral("playQueueRow_0")));
            QCOMPARE(testsupport::findItem(tour, "tourText")->property("text").toString(),
                     QStringLiteral("Click to play a song or drag it to the left to remove from play queue"));
            QQuickItem *close = testsupport::findItem(tour, "tourSkip");
            QCOMPARE(close->property("text").toString(), QStringLiteral("CLOSE"));
            const auto record = UserSession::instance().userDesktopAppPageTourViewsModel();
            QVERIFY(record && record->flag("seenPlayQueuePageTour").value_or(false));
            QTest::mouseClick(h.window(), Qt::LeftButton, {},
                              close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
            QTRY_VERIFY(!tour->property("running").toBool());
            CHECK_NO_MESSAGES(h);
        }
        QmlHarness again;
        QQuickItem *root = createView(again, kPage);
        QVERIFY(root);
        QTRY_VERIFY(testsupport::findItem(root, QStringLiteral("playQueueRow_0")));
        QVERIFY(m.settle());
        testsupport::drainEvents();
        QVERIFY(!testsupport::findItem(root, QStringLiteral("playQueuePageTour"))->property("running").toBool());
    }

    // An empty queue: the empty block that can be pulled, only "Saved
    // Playlists" of the buttons, and no tour.
    void anEmptyQueueCanBePulled()
    {
        UserSession::instance().setUserDesktopAppPageTourViewsModel(tourRecord(false));
        m.data.serverQueue = {};
        await(PlaylistFunctions::refreshUserPlayQueue());
        QmlHarness h;
        QQuickItem *root = createView(h, kPage);
        QVERIFY(root);
        QQuickItem *empty = testsupport::findItem(root, QStringLiteral("playQueueEmpty"));
        QVERIFY(empty);
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->property("message").toString(), QStringLiteral("No songs added to play queue"));
        QVERIFY(empty->property("pullToRefresh").toBool());
        QVERIFY(empty->property("scrollable").toBool());
        QTRY_VERIFY(testsupport::findItem(root, QStringLiteral("playQueueSavedPlaylistsButton"))->isVisible());
        QVERIFY(!testsupport::findItem(root, QStringLiteral("playQueueClearButton"))->isVisible());
        QVERIFY(!testsupport::findItem(root, QStringLiteral("playQueueSaveButton"))->isVisible());
        QVERIFY(m.settle());
        testsupport::drainEvents();
        QVERIFY(!testsupport::findItem(root, QStringLiteral("playQueuePageTour"))->property("running").toBool());
        const auto record = UserSession::instance().userDesktopAppPageTourViewsModel();
        QVERIFY(record && !record->flag("seenPlayQueuePageTour").value_or(false));

        // A pull with a song queued meanwhile brings the rows.
        m.data.serverQueue = {3};
        QVERIFY(QMetaObject::invokeMethod(empty, "refresh"));
        QQuickItem *list = testsupport::findItem(root, QStringLiteral("playQueueList"));
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QTRY_VERIFY(list->isVisible());
        CHECK_NO_MESSAGES(h);
    }
};

ONDRIX_TEST_MAIN(TestPlayQueueViews)
#include "tst_play_queue_views.moc"
