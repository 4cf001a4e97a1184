// The play queue as its side sheet and as its page show it against the local
// platform: a song playing from outside the queue shows as one row above the
// queue, and goes once the queue holds the song playing.
#include "support/test_registry.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/playlist_functions.h"
#include "support/player_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QtTest>

using namespace PlayerTestSupport;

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
    }
    void cleanup() { m.end(); }

    void theSongPlayingOutsideTheQueueShowsAboveIt_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::newRow("side sheet") << QByteArray("import Ondrix.Components\nPlayQueueSideSheetWidget");
        QTest::newRow("page") << QByteArray("import Ondrix.Pages.PlayQueueScreen\nPlayQueueScreenWidget");
    }
    void theSongPlayingOutsideTheQueueShowsAboveIt()
    {
        QFETCH(QByteArray, view);
        await(PlaylistFunctions::refreshUserPlayQueue());
        QTRY_COMPARE(MusicPlayState::instance().userPlayQueue().size(), 2);
        const QJsonObject outside = m.data.songs.value(3);
        MusicPlayState::instance().setCurrentSong(outside);

        QmlHarness h;
        const int split = view.indexOf('\n');
        QQuickItem *root = h.createInWindow("import QtQuick\n" + view.left(split) + "\nItem { anchors.fill: parent\n "
                                                + view.mid(split + 1) + " { anchors.fill: parent } }",
                                            QSize(600, 800));
        QVERIFY(root);
        QVERIFY(m.settle());
        QQuickItem *current = testsupport::findItem(root, QStringLiteral("playQueueCurrentSong"));
        QVERIFY(current);
        QTRY_VERIFY(current->isVisible());
        QCOMPARE(current->property("title").toString(), outside.value("title").toString());
        QQuickItem *list = testsupport::findItem(root, QStringLiteral("playQueueList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);

        // The queue's own song playing: it shows in its row, not twice.
        MusicPlayState::instance().setCurrentSong(m.data.songs.value(1));
        QTRY_VERIFY(!current->isVisible());
        QVERIFY2(h.messages().isEmpty(), qPrintable(testsupport::joined(h.messages())));
    }
};

ONDRIX_TEST_MAIN(TestPlayQueueViews)
#include "tst_play_queue_views.moc"
