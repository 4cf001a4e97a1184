// A window 900 pixels wide: the mobile layout's navigation reaches every
// branch of the shell, a discover video opens its player over the page,
// which hides its bottom bar meanwhile, a home song plays in the mobile
// player, which pauses and plays on, and stands aside on the fan-mail list
// and a conversation.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include "ff/nav/app_router.h"

#include <QPointer>
#include <QQuickItem>
#include <QtTest>

using journeys::JourneyFixture;

namespace {

QString location()
{
    return AppRouter::current() ? AppRouter::current()->location() : QString();
}

// The page frame holding `item`: the first item up that keeps the bottom-bar flag.
QQuickItem *pageFrameOf(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->property("showBottomNavigationBar").isValid())
            return at;
    }
    return nullptr;
}

} // namespace

class TestJourneyNarrowWindow : public QObject {
    Q_OBJECT

    JourneyFixture f;

private Q_SLOTS:
    void initTestCase()
    {
        // The home tour is seen on a wide window first: at 900 px the mobile
        // player lies over its Skip (the tour DISMISS under the play button,
        // being mended), and the journey is about the narrow window's shell.
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
        QVERIFY2(f.resize(QSize(900, 900)), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void everyBranchIsReachable_data()
    {
        QTest::addColumn<QString>("label");   // the bottom bar's item, or empty
        QTest::addColumn<QString>("control"); // else the home top bar's control
        QTest::addColumn<QString>("path");
        QTest::newRow("discover") << "Discover" << "" << "/DiscoverScreen";
        QTest::newRow("library") << "Library" << "" << "/BottomNavLibraryScreen";
        QTest::newRow("wallet") << "Wallet" << "" << "/WalletScreen";
        QTest::newRow("home") << "Home" << "" << "/HomeScreen";
        QTest::newRow("settings") << "" << "topBarSettingsButton" << "/SettingsScreen";
        QTest::newRow("fan mail") << "" << "topBarFanmailButton" << "/FanmailChatHistoryScreen";
    }

    void everyBranchIsReachable()
    {
        QFETCH(QString, label);
        QFETCH(QString, control);
        QFETCH(QString, path);
        if (!label.isEmpty()) {
            QVERIFY2(journeys::goToBranch(f, label, path), qPrintable(f.error()));
        } else {
            // The top bar's controls are home's: the user goes home first.
            if (!location().startsWith(QStringLiteral("/HomeScreen")))
                QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
            QVERIFY2(f.clickShown(control), qPrintable(f.error()));
            QVERIFY2(f.waitFor([&] { return location().startsWith(path); }, QStringLiteral("%1 opening %2").arg(control, path)),
                     qPrintable(f.error()));
        }
        // The fan-mail list's one-time tour lies over it on the first visit.
        if (path == QLatin1String("/FanmailChatHistoryScreen"))
            QVERIFY2(journeys::skipTour(f, QStringLiteral("fanmailChatHistoryTour")), qPrintable(f.error()));
        // Each branch leads on: the bottom bar (or the way back to it) is still there.
        QVERIFY2(f.waitFor([&] { return f.shown(QStringLiteral("bottomNavItem0")) != nullptr; },
                           QStringLiteral("the bottom bar staying on %1").arg(path)),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("narrow-") + QString(QTest::currentDataTag()).replace(' ', '-')), qPrintable(f.error()));
    }

    // On home the top bar's fan mail, settings and account buttons are the
    // only ones: the header leaves its own out there, and has them elsewhere.
    void homeShowsOneSetOfAccountButtons()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.shown(QStringLiteral("topBarSettingsButton")) != nullptr; },
                           QStringLiteral("home's top bar")),
                 qPrintable(f.error()));
        QVERIFY(!f.shown(QStringLiteral("headerAccountButtons")));
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.shown(QStringLiteral("headerAccountButtons")) != nullptr; },
                           QStringLiteral("the header's buttons off home")),
                 qPrintable(f.error()));
    }

    // A video card on discover's Videos tab opens the full-window videos
    // viewer over the page; the page gives up its bottom bar while the viewer
    // is open and takes it back once the user closes the viewer.
    void aDiscoverVideoHidesThePagesBottomBarWhileOpen()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Discover"), QStringLiteral("/DiscoverScreen")), qPrintable(f.error()));
        QQuickItem *strip = f.waitForShown(QStringLiteral("discoverTabStrip"));
        QVERIFY2(strip, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Videos"), strip), qPrintable(f.error()));
        // demo/data/discover.json: Nova Lumen's video.
        const QString title = QStringLiteral("Night Drive (studio session)");
        QQuickItem *card = nullptr;
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *content = f.shown(QStringLiteral("discoverContent"));
                     card = content ? f.shownWithText(title, content) : nullptr;
                     return card != nullptr;
                 }, QStringLiteral("the Videos tab showing %1").arg(title)),
                 qPrintable(f.error()));
        const QPointer<QQuickItem> page = pageFrameOf(card);
        QVERIFY2(page, "the discover page's frame");
        QVERIFY(page->property("showBottomNavigationBar").toBool());
        QVERIFY2(f.click(card), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     return location().endsWith(QStringLiteral("/SwipeableGalleryVideosView")) && page
                         && !page->property("showBottomNavigationBar").toBool();
                 }, QStringLiteral("the videos viewer open and the page's bottom bar given up")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("narrow-discover-video")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("galleryViewerClose")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     return location().startsWith(QStringLiteral("/DiscoverScreen")) && page
                         && page->property("showBottomNavigationBar").toBool()
                         && f.shown(QStringLiteral("bottomNavItem0")) != nullptr;
                 }, QStringLiteral("back on discover with its bottom bar")),
                 qPrintable(f.error()));
    }

    void mobilePlayerPlaysAndPauses()
    {
        if (!location().startsWith(QStringLiteral("/HomeScreen")))
            QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QString song;
        QVERIFY2(journeys::playHomeSong(f, QStringLiteral("Harbor Lights, every song"), &song, QStringLiteral("mobilePlayerTitle")),
                 qPrintable(f.error()));
        QQuickItem *elapsed = f.waitForShown(QStringLiteral("mobileElapsedTime"));
        QVERIFY2(elapsed, qPrintable(f.error()));
        const QString start = elapsed->property("text").toString();
        QVERIFY2(f.waitFor([&] { return elapsed->property("text").toString() != start; }, QStringLiteral("the mobile player's time moving")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("narrow-player")), qPrintable(f.error()));

        QQuickItem *button = f.waitForShown(QStringLiteral("mobilePlayPauseButton"));
        QVERIFY2(button, qPrintable(f.error()));
        const QString playing = f.shownTexts(button).join(' ');
        QVERIFY2(f.click(button), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.shownTexts(button).join(' ') != playing; }, QStringLiteral("the mobile player pausing")),
                 qPrintable(f.error()));
        QVERIFY2(f.click(button), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.shownTexts(button).join(' ') == playing; }, QStringLiteral("the mobile player playing on")),
                 qPrintable(f.error()));
    }

    // With a song on, the floating player stands aside on the fan-mail list
    // and on a conversation, so the new-conversation button can be clicked,
    // and comes back on home.
    void fanMailKeepsTheFloatingPlayerAside()
    {
        QVERIFY2(f.waitForShown(QStringLiteral("mobileBottomPlayer")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("topBarFanmailButton")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return location().startsWith(QStringLiteral("/FanmailChatHistoryScreen")); },
                           QStringLiteral("the fan-mail list")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("mobileBottomPlayer")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("newConversationButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("userSearchField")), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("userSearchField")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("chatMessageList")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("mobileBottomPlayer")), qPrintable(f.error()));
        // The first conversation opened runs its tour.
        QVERIFY2(journeys::skipTour(f, QStringLiteral("fanmailChatTour")), qPrintable(f.error()));
        f.key(Qt::Key_Left, Qt::AltModifier);
        QVERIFY2(f.waitForShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("mobileBottomPlayer")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("newConversationButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("userSearchField")), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("userSearchField")), qPrintable(f.error()));
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("mobileBottomPlayer")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyNarrowWindow)
#include "tst_journey_narrow_window.moc"
