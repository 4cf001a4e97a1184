// The side bar and the bottom navigation bar against the real router: which
// entry is marked or selected, what a tap does to the shell, the haptic
// impacts, the library's extra step and the player brought back after a tap.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "common/notifiers/library_state.h"
#include "common/notifiers/music_play_state.h"
#include "ff/frame_scheduler.h"
#include "common/utils/ui_timing.h"
#include "components/shared/nav/bottom_nav_bar_model.h"
#include "components/shared/nav/desktop_sidebar_model.h"
#include "components/shared/nav/navigation_entries.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The count is a running total that the tests never reset, so they read it before and after a tap
// and compare the difference.
int haptics() { return HapticFeedback::instance().lightImpactCount(); }

// The tests never compare these fields. They only ask whether a section is still set, so a tap
// that clears it can be told from one that leaves it alone.
LibraryPageDataModel someLibrarySection()
{
    return LibraryPageDataModel{.libraryProfileKeyword = QStringLiteral("nova"), .libraryIsOwn = false,
                                .selectedLibrarySection = QStringLiteral("Albums")};
}

} // namespace

// Every test, and every data row, gets a fresh router from init(). The library, player and haptic
// singletons live on between tests, so init() puts the first two back to a known state and the
// haptic count is read as a difference. Work put off to the next frame runs only when a test calls
// FrameScheduler::flush(), which lets a test look at the state before and after a frame.
class NavigationBarsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppRouter> m_router;

    AppRouter &router() { return *m_router; }

    // The router on `location`, reached the way the user gets there.
    void goTo(const QString &location)
    {
        router().go(location);
        FrameScheduler::flush();
        // The router's location leaves out the query, so it is cut off before comparing:
        // "/HomeScreen/MoreListingsScreen?sectionTitle=Top" must give
        // "/HomeScreen/MoreListingsScreen".
        QCOMPARE(router().location(), location.section(QLatin1Char('?'), 0, 0));
    }

private slots:
    void initTestCase()
    {
        // Short but not zero: sidebarCollapseAndExtend still has to catch the side bar while it
        // animates.
        UiTiming::setScale(0.05);
        // These tests open no window, so the size is set by hand.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
    }

    void init()
    {
        m_router.reset(createRouter());
        // The models and controllers are never handed a router. They work on the current one, so
        // it must be set before any of them is used.
        AppRouter::setCurrent(m_router.get());
        goTo(QStringLiteral("/HomeScreen"));
        // Set after the navigation, so each test starts with a section whatever the way to the
        // home page did to it.
        LibraryState::instance().setAppLinkingModel(someLibrarySection(), false);
        MusicPlayState::instance().setMobileMobileBottomPlayerDismissedFromView(false, false);
    }

    void cleanup()
    {
        // The current router is a plain pointer to the one owned here, so it is cleared before
        // that one is destroyed.
        AppRouter::setCurrent(nullptr);
        m_router.reset();
        // Runs what is still queued, so that no callback of this test fires during the next one.
        FrameScheduler::flush();
    }

    void entriesAreTheFourMainBranches()
    {
        const QList<NavigationEntry> &entries = NavigationEntries::mainEntries();
        QCOMPARE(entries.size(), 4);
        QStringList labels, routes;
        QList<int> branches;
        for (const NavigationEntry &e : entries) {
            labels << e.label;
            routes << e.route;
            // The branch index equals the place in the list. The tests below rely on it when they
            // use one number for an entry, an item and a branch, such as 3 for the wallet.
            branches << NavigationEntries::branchIndexOf(e);
            QVERIFY(!e.iconName.isEmpty());
        }
        QCOMPARE(labels, QStringList({"Home", "Discover", "Library", "Wallet"}));
        QCOMPARE(routes, QStringList({"/HomeScreen", "/DiscoverScreen", "/BottomNavLibraryScreen", "/WalletScreen"}));
        QCOMPARE(branches, QList<int>({0, 1, 2, 3}));
    }

    // ---- side bar ----

    void sidebarTap_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("expectedLocation");
        // One impact is expected when the tap changes the location and none when the entry's first
        // page already shows.
        QTest::addColumn<int>("expectedHaptics");
        QTest::addColumn<bool>("libraryCleared");

        QTest::newRow("home on its first page") << "/HomeScreen" << 0 << "/HomeScreen" << 0 << false;
        // More listings lies under the home route, so the tap leads back to that entry's first
        // page and counts as a move.
        QTest::newRow("home from more listings")
            << "/HomeScreen/MoreListingsScreen?sectionTitle=Top" << 0 << "/HomeScreen" << 1 << false;
        QTest::newRow("discover from home") << "/HomeScreen" << 1 << "/DiscoverScreen" << 1 << false;
        QTest::newRow("library from home") << "/HomeScreen" << 2 << "/BottomNavLibraryScreen" << 1 << true;
        QTest::newRow("library on its first page")
            << "/BottomNavLibraryScreen" << 2 << "/BottomNavLibraryScreen" << 0 << false;
        QTest::newRow("wallet from discover") << "/DiscoverScreen" << 3 << "/WalletScreen" << 1 << false;
        QTest::newRow("home from fan mail") << "/FanmailChatHistoryScreen" << 0 << "/HomeScreen" << 1 << false;
    }

    void sidebarTap()
    {
        QFETCH(QString, from);
        QFETCH(int, entry);
        QFETCH(QString, expectedLocation);
        QFETCH(int, expectedHaptics);
        QFETCH(bool, libraryCleared);

        goTo(from);
        DesktopSidebarModel model;
        model.init(&model);
        SidebarController controller;
        // Read after goTo(), so that only the tap itself is counted.
        const int before = haptics();

        controller.tapEntry(&model, entry);
        FrameScheduler::flush();

        QCOMPARE(router().location(), expectedLocation);
        QCOMPARE(haptics() - before, expectedHaptics);
        // init() has set a section, so an empty optional here means that the tap cleared it. Of
        // these rows only the one that moves to the library does so.
        QCOMPARE(!LibraryState::instance().appLinkingModel().has_value(), libraryCleared);
        // Marked even when the tap did nothing else.
        QCOMPARE(controller.selectedIndex(), entry);
    }

    // The mark stays on the entry last tapped (Home before any tap), however
    // the program moves on otherwise: the header's search or menu, a link,
    // a page pushed over the shell.
    void sidebarMarkStaysOnTheEntryLastTapped_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("pushed");
        QTest::newRow("discover") << "/DiscoverScreen" << false;
        QTest::newRow("wallet") << "/WalletScreen" << false;
        QTest::newRow("more listings of home") << "/HomeScreen/MoreListingsScreen" << false;
        QTest::newRow("settings") << "/SettingsScreen" << false;
        QTest::newRow("fan mail") << "/FanmailChatHistoryScreen" << false;
        QTest::newRow("a page over the shell") << "/ProfileScreen?profileKeyword=nova" << true;
    }

    void sidebarMarkStaysOnTheEntryLastTapped()
    {
        QFETCH(QString, location);
        QFETCH(bool, pushed);
        DesktopSidebarModel model;
        SidebarController controller;
        QCOMPARE(controller.selectedIndex(), 0);
        // The library is tapped because none of the rows leads there. A mark that followed the
        // router would therefore have to leave entry 2.
        controller.tapEntry(&model, 2);
        FrameScheduler::flush();
        QCOMPARE(controller.selectedIndex(), 2);

        // Created after the tap, so it counts only later changes. It would also catch a mark that
        // moved away and came back, which comparing the index alone would miss.
        QSignalSpy changes(&controller, &SidebarController::selectedIndexChanged);
        if (pushed)
            router().push(location);
        else
            router().go(location);
        FrameScheduler::flush();
        // Unlike location(), this keeps the query, so the row's whole string is compared.
        QCOMPARE(router().currentLocation(), location);
        QCOMPARE(controller.selectedIndex(), 2);
        QCOMPARE(changes.size(), 0);
    }

    void sidebarCollapseAndExtend()
    {
        SidebarController controller;
        QSignalSpy extended(&controller, &SidebarController::extendedChanged);
        QVERIFY(!controller.extended());
        QCOMPARE(controller.width(), 100.0);

        // The return value tells whether the toggle was accepted.
        QVERIFY(controller.toggleExtended());
        QVERIFY(controller.extended());
        // The controller reports the final width at once, while the animation is still running.
        QCOMPARE(controller.width(), 320.0);
        QVERIFY(controller.animating());
        // A tap while the change animates is ignored.
        QVERIFY(!controller.toggleExtended());
        QVERIFY(controller.extended());
        // One signal for two calls: the refused toggle announces nothing.
        QCOMPARE(extended.count(), 1);

        // The bar accepts the next toggle only once the animation is over, so the test waits for
        // it here.
        QTRY_VERIFY(!controller.animating());
        QVERIFY(controller.toggleExtended());
        QVERIFY(!controller.extended());
        QCOMPARE(controller.width(), 100.0);
    }

    // ---- bottom navigation bar ----

    void bottomBarSelection_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("selected");

        QTest::newRow("home") << "/HomeScreen" << 0;
        // An item is selected by its own first page, not by its branch: this page lies under the
        // home route and still gives -1.
        QTest::newRow("more listings selects nothing") << "/HomeScreen/MoreListingsScreen" << -1;
        QTest::newRow("discover") << "/DiscoverScreen" << 1;
        QTest::newRow("library in its branch") << "/BottomNavLibraryScreen" << 2;
        QTest::newRow("wallet") << "/WalletScreen" << 3;
        QTest::newRow("settings selects nothing") << "/SettingsScreen" << -1;
        QTest::newRow("a page over the shell") << "/ProfileScreen?profileKeyword=nova" << -1;
    }

    void bottomBarSelection()
    {
        QFETCH(QString, location);
        QFETCH(int, selected);

        BottomNavBarModel model;
        model.init(&model);
        // Nothing is read before the first frame.
        QCOMPARE(model.currentRoute(), QString(""));
        QCOMPARE(model.selectedIndex(), -1);

        // The bar already exists when the router moves, so it must pick up the new page by
        // following the router.
        goTo(location);
        FrameScheduler::flush();
        QCOMPARE(model.currentRoute(), location.section(QLatin1Char('?'), 0, 0));
        QCOMPARE(model.selectedIndex(), selected);
        // Checks that the items agree with the index: at most one is selected, and with -1 none
        // is.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(model.isItemSelected(i), i == selected);
    }

    // Item 2 counts as selected only while both the route last read and the shell's current branch
    // are the library's. The test holds the two apart by changing the branch without running a
    // frame.
    void bottomBarLibraryNeedsItsBranch()
    {
        BottomNavBarModel model;
        model.init(&model);
        goTo(QStringLiteral("/BottomNavLibraryScreen"));
        QCOMPARE(model.selectedIndex(), 2);

        // The route last read is the library's while the shell already
        // stands on another branch.
        router().goBranch(3);
        QCOMPARE(model.currentRoute(), QStringLiteral("/BottomNavLibraryScreen"));
        QVERIFY(!model.isItemSelected(2));
        // Nothing is selected in between: the branch is already 3, but the route last read is not
        // the wallet's.
        QCOMPARE(model.selectedIndex(), -1);
        // The frame makes the bar read the new route. Route and branch agree again, on the wallet.
        FrameScheduler::flush();
        QCOMPARE(model.selectedIndex(), 3);
    }

    void bottomBarTap_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("expectedLocation");
        QTest::addColumn<bool>("libraryCleared");

        QTest::newRow("home from more listings") << "/HomeScreen/MoreListingsScreen" << 0 << "/HomeScreen" << false;
        QTest::newRow("current branch on its first page") << "/HomeScreen" << 0 << "/HomeScreen" << false;
        QTest::newRow("library from wallet") << "/WalletScreen" << 2 << "/BottomNavLibraryScreen" << true;
        // Unlike the side bar, the current library page clears the section too.
        QTest::newRow("library on its first page") << "/BottomNavLibraryScreen" << 2 << "/BottomNavLibraryScreen" << true;
        QTest::newRow("discover from home") << "/HomeScreen" << 1 << "/DiscoverScreen" << false;
    }

    void bottomBarTap()
    {
        QFETCH(QString, from);
        QFETCH(int, item);
        QFETCH(QString, expectedLocation);
        QFETCH(bool, libraryCleared);

        goTo(from);
        BottomNavBarModel bar;
        bar.init(&bar);
        BottomNavBarItemModel itemModel;
        const int before = haptics();

        // No view is there to handle a tap, so its three steps are called by hand: the item's part
        // before, the bar's action, the item's part after.
        itemModel.beforeTap();
        bar.runItemAction(item);
        itemModel.afterTap();
        FrameScheduler::flush();

        QCOMPARE(router().location(), expectedLocation);
        // The item's impact and the bar's.
        QCOMPARE(haptics() - before, 2);
        QCOMPARE(!LibraryState::instance().appLinkingModel().has_value(), libraryCleared);
        // The branch is left with its first page alone, so a page such as more listings is gone
        // from its stack and not merely covered.
        QCOMPARE(router().branchStack(router().currentBranchIndex())->count(), 1);
    }

    void itemTapBringsBackAPlayerDismissedWhileNavigating_data()
    {
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<bool>("duringNavigation");
        QTest::addColumn<bool>("dismissedAfter");
        QTest::addColumn<bool>("duringNavigationAfter");

        QTest::newRow("both set: cleared") << true << true << false << false;
        QTest::newRow("dismissed by the user: kept") << true << false << true << false;
        QTest::newRow("not dismissed") << false << false << false << false;
    }

    // afterTap() clears the flags only when both are set. With the pair (true, false) the player
    // stays dismissed, because that dismissal did not happen during navigation.
    void itemTapBringsBackAPlayerDismissedWhileNavigating()
    {
        QFETCH(bool, dismissed);
        QFETCH(bool, duringNavigation);
        QFETCH(bool, dismissedAfter);
        QFETCH(bool, duringNavigationAfter);

        MusicPlayState &player = MusicPlayState::instance();
        player.setMobileMobileBottomPlayerDismissedFromView(dismissed, duringNavigation);
        BottomNavBarItemModel itemModel;
        itemModel.afterTap();
        QCOMPARE(player.mobileBottomPlayerDismissedFromView(), dismissedAfter);
        QCOMPARE(player.mobileBottomPlayerDismissedDuringNavigation(), duringNavigationAfter);
    }

    void disposedBarStopsFollowingTheRouter()
    {
        BottomNavBarModel model;
        model.init(&model);
        // The bar must have read a route first, otherwise there would be nothing for the later
        // comparison to find unchanged.
        FrameScheduler::flush();
        QCOMPARE(model.currentRoute(), QStringLiteral("/HomeScreen"));
        model.maybeDispose();
        goTo(QStringLiteral("/WalletScreen"));
        FrameScheduler::flush();
        // The router now stands on the wallet, and the bar still holds the route it read before it
        // was disposed.
        QCOMPARE(model.currentRoute(), QStringLiteral("/HomeScreen"));
    }
};

ONDRIX_TEST_GUILESS_MAIN(NavigationBarsTest)
#include "tst_navigation_bars.moc"
