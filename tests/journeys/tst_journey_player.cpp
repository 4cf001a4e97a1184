// Listening from home: a song of a home section plays in the player bar and
// its position moves, Space pauses and plays on, the queue sheet shows the
// user's queue, sharing the song copies its link and says so, the bar's controls work by keyboard and the queue sheet keeps
// the focus while open, and the wallet sheet opens from the bar with the rows
// the demo's wallet holds.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickItem>
#include <QtTest>

#include <algorithm>

using journeys::JourneyFixture;

class TestJourneyPlayer : public QObject {
    Q_OBJECT

    JourneyFixture f;
    QString m_playing;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void homeSongPlaysAndPausesWithSpace()
    {
        QVERIFY2(journeys::playHomeSong(f, QStringLiteral("Harbor Lights, every song"), &m_playing), qPrintable(f.error()));
        QVERIFY2(journeys::positionMoves(f), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("player-playing")), qPrintable(f.error()));
        QVERIFY2(journeys::pauseWithSpace(f), qPrintable(f.error()));
    }

    // The song playing came from home, not from the queue: the sheet shows
    // the user's queue (demo/data/play_queue_seeds.json, newest first) and no
    // row of its own for the song playing.
    void queueSheetShowsTheQueue()
    {
        if (m_playing.isEmpty())
            QSKIP("no song is playing");
        QVERIFY2(journeys::queueSheetShowsTheQueue(f, {QStringLiteral("Harbor Bell"), QStringLiteral("Slow Tide")}),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("player-queue")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("playQueueSideSheet")), qPrintable(f.error()));
    }

    // The bar's share button opens the song's share sheet; its button, with
    // no system share sheet on this desktop, copies the song's link and says
    // so on screen.
    void sharingTheSongSaysItWasCopied()
    {
        if (m_playing.isEmpty())
            QSKIP("no song is playing");
        QVERIFY2(f.clickShown(QStringLiteral("shareButton")), qPrintable(f.error()));
        QQuickItem *panel = f.waitForShown(QStringLiteral("sheetPanel"));
        QVERIFY2(panel, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, panel), qPrintable(f.error()));
        QQuickItem *linkText = f.waitForShown(QStringLiteral("shareLinkText"), panel);
        QVERIFY2(linkText, qPrintable(f.error()));
        const QString link = linkText->property("text").toString();
        QVERIFY2(!link.isEmpty(), "the sheet shows the song's link");
        QVERIFY2(f.clickShown(QStringLiteral("shareButton"), panel), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Copied to clipboard, ready to share")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return QGuiApplication::clipboard()->text().contains(link); },
                           QStringLiteral("the clipboard holding the song's link")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("player-share-copied")), qPrintable(f.error()));
        if (f.shown(QStringLiteral("sheetPanel")))
            QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("sheetPanel")), qPrintable(f.error()));
    }

    // The bar's queue button by keyboard, and its sheet keeping the focus
    // while it is open and giving it back when it closes.
    void playerBarByKeyboard()
    {
        if (m_playing.isEmpty())
            QSKIP("no song is playing");
        // More presses than the sheet has controls: each lap wraps inside it.
        QVERIFY2(journeys::queueSheetHoldsTheFocus(f, 30), qPrintable(f.error()));
    }

    void walletSheetShowsTheDemoRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("counterpart");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<qint64>("timestamp");
        // The first rows of nova-lumen's history in demo/data/wallets.json.
        QTest::newRow("received PLIM") << 0 << "Received" << "From 0.0.4803" << QStringLiteral("\u2C63 5.00000000") << qint64(1717400000);
        QTest::newRow("sent PLIM") << 1 << "Sent" << "To 0.0.4802" << QStringLiteral("\u2C63 25.00000000") << qint64(1717300000);
        QTest::newRow("received HBAR") << 2 << "Received" << "From 0.0.4802" << QStringLiteral("HBAR 1.50000000") << qint64(1717200000);
    }

    void walletSheetShowsTheDemoRows()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, counterpart);
        QFETCH(QString, amount);
        QFETCH(qint64, timestamp);
        if (!f.shown(QStringLiteral("walletSideSheet")))
            QVERIFY2(journeys::openWalletSheet(f), qPrintable(f.error()));
        // The rows top to bottom as the list shows them; the asked one scrolled wholly into view.
        QList<QQuickItem *> rows = f.allShown(QStringLiteral("sideSheetTransactionItem"));
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
        });
        QVERIFY(rows.size() > row);
        QVERIFY2(journeys::scrollIntoView(f, QStringLiteral("walletTransactionsList"), rows.at(row)), qPrintable(f.error()));
        const auto text = [&](const char *name) {
            QQuickItem *item = f.shown(QLatin1String(name), rows.at(row));
            return item ? item->property("text").toString() : QString();
        };
        QCOMPARE(text("transactionTitle"), title);
        QCOMPARE(text("transactionCounterpart"), counterpart);
        QCOMPARE(text("transactionAmount"), amount);
        const QString date = QLocale::c().toString(QDateTime::fromSecsSinceEpoch(timestamp).toLocalTime(),
                                                   QStringLiteral("MM/dd/yyyy \u00B7 HH:mm"));
        QCOMPARE(text("transactionDate"), date);
        if (row == 0)
            QVERIFY2(f.shoot(QStringLiteral("wallet-sheet")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyPlayer)
#include "tst_journey_player.moc"
