// The shell frame as the user sees it, in an offscreen window of each layout:
// what shows where, real clicks on the side bar, the header's search field and
// its account menu, a window narrowed and widened again, and the floating
// player dragged onto its drop target. No QML warning along the way.
//
// Screenshots: with ONDRIX_SCREENSHOT_DIR set, the frame is also drawn in both
// layouts and both themes into that folder. With ONDRIX_SCREENSHOT_EMAIL and
// ONDRIX_SCREENSHOT_PASSWORD it first signs in to the platform the client
// points at (scripts/screenshots.sh starts the demo platform for it); without
// them it runs against a local fake platform.

#include "support/test_registry.h"
#include "common/actions/discover/discover_actions.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/secure_storage_service.h"
#include "ff/frame_scheduler.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/ui_timing.h"
#include "ff/haptic_feedback.h"
#include "components/shared/dropups/dropup_views.h"
#include "ff/nav/app_router.h"
#include "ff/theme_controller.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using testsupport::centreOf;
using testsupport::findItem;

namespace {

// The frame and the sheet host both fill the window. The host comes second, and later siblings are
// drawn on top, so sheets lie over the frame.
const char *kFrame = R"(
import QtQuick
import Ondrix.Common
import Ondrix.Components

Item {
    ScaffoldWithNavigationBar { objectName: "frame"; anchors.fill: parent }
    SheetHost { anchors.fill: parent }
}
)";

// A missing item counts as not shown, so callers can pass a lookup straight in. isVisible() also
// takes hidden parents into account, and the size check catches bars that are folded to nothing
// instead of hidden. Opacity and position are not looked at.
bool shownOnScreen(QQuickItem *item)
{
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

// The name is what desktopLayout() expects in the header, and the unread count above zero goes
// with the dot it looks for.
QJsonObject demoProfile()
{
    return QJsonObject{{"name", "Nova Lumen"}, {"keyword", "nova"}, {"unread_message_count", 2}};
}

} // namespace

// All tests share one window, frame and router, made in initTestCase(), so state carries over from
// one test to the next. That is why the tests begin by setting a size, why most of them go to a
// known page, and why those that change the player or add items undo it at the end. QML messages
// pile up in the harness, and each test that runs ends by checking that there are still none.
class NavigationShellViewTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // The harness holds the items that use the router, so cleanupTestCase() takes it down first,
    // by hand, and does not leave it to the order of these members.
    std::unique_ptr<QmlHarness> m_harness;
    std::unique_ptr<AppRouter> m_router;
    // Kept because resize() has to set the size of this item itself.
    QQuickItem *m_root = nullptr;
    // Empty in an ordinary run, which turns shoot() into a no-op and skips the screenshot test.
    QString m_screenshotDir;
    // Set only after signing in to a real platform. The account's name and messages are then
    // unknown, so the checks on the demo profile are left out.
    bool m_signedIn = false;

    QQuickWindow *window() { return m_harness->window(); }
    // Searches the whole window afresh at each call, so menus and sheets that have just opened are
    // found too. The result can be null while an item does not exist yet.
    QQuickItem *item(const QString &name) { return findItem(window()->contentItem(), name); }

    // The size has to reach three places: the window, the root item and WindowMetrics, which the
    // test feeds by hand. The window system may deliver its part later, so the content item's
    // width is waited for before the layout settles.
    void resize(int width, int height)
    {
        window()->resize(width, height);
        m_root->setSize(QSizeF(width, height));
        WindowMetrics::instance().setWindowSize(QSizeF(width, height));
        FrameScheduler::flush();
        QTRY_COMPARE(window()->contentItem()->width(), double(width));
        settle();
    }

    void settle()
    {
        // Frame callbacks can post events, and events can ask for another frame, so one round is
        // not enough. The number is fixed so that a running animation cannot hold the test here.
        // What takes longer is waited for with QTRY macros.
        for (int i = 0; i < 3; ++i) {
            FrameScheduler::flush();
            QCoreApplication::processEvents();
        }
    }

    void click(QQuickItem *target)
    {
        QVERIFY(target);
        // A real mouse event at the item's centre, so the item must lie inside the window with
        // nothing above it that takes the click.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(target));
        settle();
    }

    // The strings are taken by value because the coroutine still needs them after it has been
    // suspended, when a caller's temporaries could be gone.
    QCoro::Task<bool> signIn(QString email, QString password)
    {
        const ApiMap form{{QStringLiteral("email"), ApiValue(email)}, {QStringLiteral("password"), ApiValue(password)}};
        const QJsonObject reply = (co_await APIService::postRequest(AuthEndpoints::login(), false, form)).toObject();
        // A missing field reads as an empty string, so a refused login shows up as empty tokens.
        // The function then returns false before anything is stored.
        const QString access = reply.value(QStringLiteral("access_token")).toString();
        const QString refresh = reply.value(QStringLiteral("refresh_token")).toString();
        if (access.isEmpty() || refresh.isEmpty())
            co_return false;
        co_await APIService::storeJWTTokens(access, refresh);
        // The profile keyword is stored beside the tokens before the caller goes on to build the
        // frame.
        co_await SecureStorageService::writeData(QStringLiteral("userProfileKeyword"),
                                                 reply.value(QStringLiteral("profile_keyword")).toString());
        co_return true;
    }

    // Does nothing without a screenshot folder, so tests can call it midway at no cost in an
    // ordinary run.
    void shoot(const QString &name)
    {
        if (m_screenshotDir.isEmpty())
            return;
        // No hover marks in the picture.
        QTest::mouseMove(window(), QPoint(window()->width() / 2, window()->height() - 5));
        settle();
        QTest::qWait(UiTiming::ms(600)); // transitions and images settle
        const QImage image = window()->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QDir(m_screenshotDir).filePath(name + QStringLiteral(".png"))));
    }

private slots:
    void initTestCase()
    {
        // Sends the standard paths to test locations, so files written through them stay out of
        // the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        UiTiming::setScale(0.1);
        m_screenshotDir = qEnvironmentVariable("ONDRIX_SCREENSHOT_DIR");
        const QString email = qEnvironmentVariable("ONDRIX_SCREENSHOT_EMAIL");
        if (!m_screenshotDir.isEmpty()) {
            QVERIFY(QDir().mkpath(m_screenshotDir));
            // Pictures are taken at normal speed.
            UiTiming::setScale(1.0);
        }
        if (!email.isEmpty()) {
            // A sign-in needs a named platform. This stops the run before any credentials are sent
            // when none is set.
            QVERIFY2(!qEnvironmentVariable("ONDRIX_PLATFORM_ORIGIN").isEmpty(), "no platform to sign in to");
            // Clears what an earlier run may have stored, so that only the session signed in below
            // is in use.
            QCoro::waitFor(SecureStorageService::clearAllData());
            m_signedIn = QCoro::waitFor(signIn(email, qEnvironmentVariable("ONDRIX_SCREENSHOT_PASSWORD")));
            QVERIFY2(m_signedIn, "the platform refused the sign-in");
        } else {
            QVERIFY(m_platform.start());
            // The origin is known only once the fake platform has started, and it must be set
            // before the client sends its first request.
            qputenv("ONDRIX_PLATFORM_ORIGIN", m_platform.origin().toUtf8());
            // The endpoint is turned into a URL and only its path is registered, since the fake
            // platform matches requests by path.
            m_platform.on("POST", QUrl(AuthEndpoints::verifyJWTToken()).path(), ScriptedReply::json(QJsonObject{}));
            // A session, as the shell has one: the branch screens that load
            // (discover) must not end it for want of a token.
            ApiTestSupport::storeTokens(ApiTestSupport::validJwt(), ApiTestSupport::validJwt());
            UserSession::instance().setUserProfile(demoProfile());
            // Two accounts, because desktopLayout() expects the arrow for choosing between them.
            UserSession::instance().setUserProfileAccounts(QJsonArray{QJsonObject{{"keyword", "nova"}},
                                                                   QJsonObject{{"keyword", "nova-band"}}});
        }

        m_harness = std::make_unique<QmlHarness>();
        // The sheets the frame opens, as at start.
        DropupViews::install();
        m_router.reset(createRouter());
        // The router has to be current and on a page before the frame is created, since the
        // frame's QML is given no router of its own.
        AppRouter::setCurrent(m_router.get());
        m_router->go(QStringLiteral("/HomeScreen"));
        // Set before the frame exists: frameFirstMadeLargeKeepsInstantSwitches() relies on the
        // frame having been created at a large size.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        FrameScheduler::flush();
        m_root = m_harness->createInWindow(kFrame, QSize(1280, 800));
        // When the QML does not load, the harness's messages say why.
        QVERIFY2(m_root, qPrintable(m_harness->messages().join('\n')));
        settle();
    }

    void cleanupTestCase()
    {
        // A test that fails midway can leave a sheet open, so they are all closed while the items
        // showing them still exist.
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        // Copied now because the harness that collects them is destroyed on the next line.
        QStringList messages = m_harness ? m_harness->messages() : QStringList();
        m_harness.reset();
        AppRouter::setCurrent(nullptr);
        m_router.reset();
        // Checked last because a failing check returns at once, and the teardown above must have
        // run by then.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    }

    void desktopLayout()
    {
        resize(1280, 800);
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        QQuickItem *sidebar = item(QStringLiteral("sidebarColumn"));
        QTRY_VERIFY(shownOnScreen(sidebar));
        // 100 is the width of the collapsed bar, the state in which it starts.
        QTRY_COMPARE(sidebar->width(), 100.0);
        QTRY_VERIFY(shownOnScreen(item(QStringLiteral("searchBox"))));
        // The search box takes 40 percent of the window's width, here 512 of 1280.
        QTRY_COMPARE(item(QStringLiteral("searchBox"))->width(), 0.4 * 1280);
        // The greeting shows on the home page once the start-up is done.
        QTRY_VERIFY(shownOnScreen(item(QStringLiteral("greetingText"))));
        QVERIFY(!item(QStringLiteral("greetingText"))->property("text").toString().isEmpty());
        if (!m_signedIn) {
            QCOMPARE(item(QStringLiteral("profileNameText"))->property("text").toString(), QStringLiteral("Nova Lumen"));
            QVERIFY(shownOnScreen(item(QStringLiteral("accountsArrow"))));
            QVERIFY(shownOnScreen(item(QStringLiteral("unreadDot"))));
        }
        // The drop target shows only while the player is being dragged.
        QVERIFY(!shownOnScreen(item(QStringLiteral("playerTrashTarget"))));
        QCOMPARE(m_harness->messages(), QStringList());
    }

    void sidebarClicksSwitchBranches()
    {
        resize(1280, 800);
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        // Taken before the click, as the count also holds the impacts of earlier tests.
        const int before = HapticFeedback::instance().lightImpactCount();
        click(item(QStringLiteral("sidebarEntry1")));
        QCOMPARE(m_router->location(), QStringLiteral("/DiscoverScreen"));
        QCOMPARE(HapticFeedback::instance().lightImpactCount() - before, 1);
        // Instant on a large window: only the discover branch shows.
        QTRY_VERIFY(item(QStringLiteral("branchLayer1"))->isVisible());
        QTRY_VERIFY(!item(QStringLiteral("branchLayer0"))->isVisible());
        QTRY_VERIFY(!item(QStringLiteral("greetingBlock"))->isVisible());

        click(item(QStringLiteral("sidebarToggle")));
        // The column's width is animated, so it reaches 320 some time after the click.
        QTRY_COMPARE(item(QStringLiteral("sidebarColumn"))->width(), 320.0);
        QVERIFY(shownOnScreen(item(QStringLiteral("sidebarLogo"))));
        click(item(QStringLiteral("sidebarEntry0")));
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
        shoot(QStringLiteral("shell-desktop-extended"));
        // A second tap while the change animates is ignored. The change lasts
        // three seconds here, so both taps come within it on a loaded machine too.
        QObject *controller = nullptr;
        // Climbs from the column to the nearest ancestor that has a controller. An item without
        // that property yields a null pointer, and the climb goes on.
        for (QQuickItem *up = item(QStringLiteral("sidebarColumn")); up && !controller; up = up->parentItem())
            controller = up->property("controller").value<QObject *>();
        QVERIFY(controller);
        // The first tap must find the bar at rest: the widening above may
        // still be ending after its width arrived.
        QTRY_VERIFY(!controller->property("animating").toBool());
        const double scale = UiTiming::scale();
        UiTiming::setScale(10.0);
        click(item(QStringLiteral("sidebarToggle")));
        click(item(QStringLiteral("sidebarToggle")));
        // Put back at once, so that only the change started by these clicks runs at the slow
        // scale.
        UiTiming::setScale(scale);
        // The bar was extended before the two clicks. Had the second one counted, it would be
        // extended again.
        QVERIFY(!controller->property("extended").toBool());
        // The slowed change can outlast the usual waiting time of five seconds on a busy machine,
        // hence the longer limit.
        QTRY_VERIFY_WITH_TIMEOUT(!controller->property("animating").toBool(), 20000);
        QTRY_COMPARE(item(QStringLiteral("sidebarColumn"))->width(), 100.0);
        QVERIFY(shownOnScreen(item(QStringLiteral("sidebarIcon"))));
        QCOMPARE(m_harness->messages(), QStringList());
    }

    // Checks that the controller outlives the side bar's absence: the same object is read before
    // the window is narrowed and after it is widened, and must still hold its mark and its
    // extended state.
    void narrowingKeepsTheBarsState()
    {
        resize(1280, 800);
        QQuickItem *sidebarItem = item(QStringLiteral("sidebarColumn"));
        QObject *controller = sidebarItem->parentItem()->property("controller").value<QObject *>();
        QVERIFY(controller);
        // Read and not assumed, because it depends on what the earlier tests left behind.
        const bool extended = controller->property("extended").toBool();
        click(item(QStringLiteral("sidebarEntry3")));
        QCOMPARE(m_router->location(), QStringLiteral("/WalletScreen"));

        // One pixel below the limit: at 1079 the side bar is gone, and at 1080, further down, it
        // is back.
        resize(1079, 800);
        QTRY_VERIFY(!shownOnScreen(item(QStringLiteral("sidebarColumn"))));
        // The branch area takes the whole width; the header bar (search, fan
        // mail, settings, account menu) and the navigation bar stay.
        QTRY_COMPARE(item(QStringLiteral("pageArea"))->width(), 1079.0);
        QTRY_VERIFY(shownOnScreen(item(QStringLiteral("searchBox"))));
        QVERIFY(shownOnScreen(item(QStringLiteral("settingsButton"))));
        QVERIFY(shownOnScreen(item(QStringLiteral("fanmailButton"))));
        QVERIFY(shownOnScreen(item(QStringLiteral("accountMenuButton"))));
        QVERIFY(!shownOnScreen(item(QStringLiteral("greetingText"))));
        QQuickItem *bottomSlot = item(QStringLiteral("bottomBarSlot"));
        QTRY_VERIFY(bottomSlot->height() > 0);
        QVERIFY(shownOnScreen(item(QStringLiteral("bottomNavItem0"))));
        // The wallet branch shows: its item is the marked one.
        QCOMPARE(item(QStringLiteral("frame"))->property("bottomNavigationBar").value<QObject *>()
                     ->property("model").value<QObject *>()->property("selectedIndex").toInt(), 3);
        // A bottom sheet takes the bar's place.
        AppState::instance().setShowingMobileDropup(true);
        FrameScheduler::flush();
        // The slot folds to zero height, which gives its room to the page, and gets its height
        // back once the flag is cleared.
        QTRY_COMPARE(bottomSlot->height(), 0.0);
        AppState::instance().setShowingMobileDropup(false);
        FrameScheduler::flush();
        QTRY_VERIFY(bottomSlot->height() > 0);

        resize(1080, 800);
        QTRY_VERIFY(shownOnScreen(item(QStringLiteral("sidebarColumn"))));
        QCOMPARE(controller->property("extended").toBool(), extended);
        // Still the wallet, which was clicked before narrowing. The mark has not been reset to
        // Home.
        QCOMPARE(controller->property("selectedIndex").toInt(), 3);
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        QCOMPARE(m_harness->messages(), QStringList());
    }

    // Instant switching is settled when the frame is created, at 1280 in initTestCase(), and not
    // by the present width. At 800 the flag must therefore still be set.
    void frameFirstMadeLargeKeepsInstantSwitches()
    {
        resize(800, 800);
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        QObject *transition = item(QStringLiteral("frame"))->property("branchContainer").value<QQuickItem *>()
                                  ->property("transition").value<QObject *>();
        QVERIFY(transition);
        // This frame was first made on a large window: its switches stay instant.
        QVERIFY(transition->property("skipAnimation").toBool());
        QCOMPARE(m_harness->messages(), QStringList());
    }

    void headerSearchRunsOneSearch()
    {
        resize(1280, 800);
        m_router->go(QStringLiteral("/DiscoverScreen"));
        settle();
        // Created before the first key, so a search started too early would be counted as well.
        QSignalSpy searches(&DiscoverActions::instance(), &DiscoverActions::searchRequested);
        QQuickItem *field = item(QStringLiteral("headerSearchField"));
        click(field);
        // The keys follow each other without a pause, so the three changes of the text must end in
        // one search for "abc" and not in one for each letter.
        QTest::keyClick(window(), Qt::Key_A);
        QTest::keyClick(window(), Qt::Key_B);
        QTest::keyClick(window(), Qt::Key_C);
        settle();
        QCOMPARE(DesktopHeaderBarState::instance().searchText(), QStringLiteral("abc"));
        QVERIFY(shownOnScreen(item(QStringLiteral("searchClearButton"))));
        // The search starts after a delay, so the test waits for it here.
        QTRY_COMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QStringLiteral("abc"));
        // Nothing is left to run: the one timer has fired.
        settle();
        QVERIFY(!DiscoverActions::instance().searchPending());
        QCOMPARE(searches.count(), 1);

        click(item(QStringLiteral("searchClearButton")));
        // Clearing the field counts as a search of its own, with an empty text.
        QTRY_COMPARE(searches.count(), 2);
        QCOMPARE(searches.last().first().toString(), QString());
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!item(QStringLiteral("searchClearButton"))->isVisible());
        // "Done" gives the focus up and starts nothing.
        click(field);
        QTest::keyClick(window(), Qt::Key_Return);
        settle();
        QVERIFY(!field->hasActiveFocus());
        QCOMPARE(m_harness->messages(), QStringList());
    }

    void accountMenuChoosesAnEntry()
    {
        resize(1280, 800);
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        click(item(QStringLiteral("accountMenuButton")));
        // The condition is evaluated again and again until the menu is there. The first half
        // guards the time in which the row does not exist yet.
        QTRY_VERIFY(item(QStringLiteral("menuItem_Wallet")) && shownOnScreen(item(QStringLiteral("menuItem_Wallet"))));
        QVERIFY(shownOnScreen(item(QStringLiteral("menuDivider"))));
        QCOMPARE(item(QStringLiteral("menuItem_Logout"))->height(), 48.0);
        QCOMPARE(item(QStringLiteral("menuDivider"))->height(), 8.0);
        shoot(QStringLiteral("shell-desktop-account-menu"));
        click(item(QStringLiteral("menuItem_Wallet")));
        QCOMPARE(m_router->location(), QStringLiteral("/WalletScreen"));
        // Choosing an entry must also close the menu, not only change the page.
        QTRY_VERIFY(!shownOnScreen(item(QStringLiteral("menuItem_Wallet"))));

        click(item(QStringLiteral("settingsButton")));
        QCOMPARE(m_router->location(), QStringLiteral("/SettingsScreen"));
        click(item(QStringLiteral("fanmailButton")));
        QCOMPARE(m_router->location(), QStringLiteral("/FanmailChatHistoryScreen"));
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        QCOMPARE(m_harness->messages(), QStringList());
    }

    // The account menu by keyboard alone: Tab reaches its button, Enter opens
    // it with the focus inside, Tab walks its rows, Enter chooses one.
    void accountMenuByKeyboard()
    {
        resize(1280, 800);
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        // The focus may sit on a control inside the named item, so a focused descendant counts as
        // well.
        const auto focusIn = [this](const QString &name) {
            QQuickItem *target = item(name);
            QQuickItem *focus = window()->activeFocusItem();
            return target && focus && (focus == target || target->isAncestorOf(focus));
        };
        const auto tabTo = [&](const QString &name) {
            // The limit of 80 presses makes an item out of reach fail the test instead of looping
            // for ever. The focus is checked before each press, so an item that already has it
            // gets none.
            for (int i = 0; i < 80 && !focusIn(name); ++i)
                QTest::keyClick(window(), Qt::Key_Tab);
            return focusIn(name);
        };
        QVERIFY(tabTo(QStringLiteral("accountMenuButton")));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(item(QStringLiteral("menuItem_Wallet")) && shownOnScreen(item(QStringLiteral("menuItem_Wallet"))));
        QVERIFY(tabTo(QStringLiteral("menuItem_Wallet")));
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(m_router->location(), QStringLiteral("/WalletScreen"));
        QTRY_VERIFY(!shownOnScreen(item(QStringLiteral("menuItem_Wallet"))));
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        QCOMPARE(m_harness->messages(), QStringList());
    }

    // In the open account menu the arrow keys move the focus from entry to
    // entry, over the divider and round the ends; Home and End go to the ends.
    void accountMenuMovesWithTheArrowKeys()
    {
        resize(1280, 800);
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        const auto focusIn = [this](const QString &name) {
            QQuickItem *target = item(name);
            QQuickItem *focus = window()->activeFocusItem();
            return target && focus && (focus == target || target->isAncestorOf(focus));
        };
        for (int i = 0; i < 80 && !focusIn(QStringLiteral("accountMenuButton")); ++i)
            QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY(focusIn(QStringLiteral("accountMenuButton")));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(item(QStringLiteral("menuItem_Wallet")) && shownOnScreen(item(QStringLiteral("menuItem_Wallet"))));
        // The menu takes the focus as it opens, on none of its entries yet
        // (the entry chosen the last time it was open, by keys, is left).
        QTRY_VERIFY(window()->activeFocusItem() && window()->activeFocusItem()->objectName() == QLatin1String("accountMenuColumn"));
        // Each step starts where the one before it ended, so the order matters. The first Down
        // goes from no entry to the first one, and the last step ends on Wallet, which the Enter
        // below then chooses.
        const QList<QPair<Qt::Key, QString>> steps{
            {Qt::Key_Down, QStringLiteral("menuItem_View profile")},
            {Qt::Key_Down, QStringLiteral("menuItem_Wallet")},
            {Qt::Key_Up, QStringLiteral("menuItem_View profile")},
            // Round the top to the last entry, past the divider above it.
            {Qt::Key_Up, QStringLiteral("menuItem_Logout")},
            {Qt::Key_Down, QStringLiteral("menuItem_View profile")},
            {Qt::Key_End, QStringLiteral("menuItem_Logout")},
            {Qt::Key_Home, QStringLiteral("menuItem_View profile")},
            {Qt::Key_Down, QStringLiteral("menuItem_Wallet")},
        };
        for (const auto &[key, expected] : steps) {
            QTest::keyClick(window(), key);
            // The message names the entry that should have had the focus, which tells the steps of
            // the loop apart.
            QVERIFY2(focusIn(expected), qPrintable(expected));
        }
        // The focus shows where the arrows put it.
        QQuickItem *ring = testsupport::findItem(window()->activeFocusItem(), QStringLiteral("focusRing"));
        QVERIFY(ring && ring->isVisible());
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(m_router->location(), QStringLiteral("/WalletScreen"));
        QTRY_VERIFY(!shownOnScreen(item(QStringLiteral("menuItem_Wallet"))));
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        QCOMPARE(m_harness->messages(), QStringList());
    }

    void floatingPlayerDraggedOntoTheTarget()
    {
        resize(800, 900);
        m_router->go(QStringLiteral("/HomeScreen"));
        MusicPlayState &player = MusicPlayState::instance();
        // The player bar needs both a current song and the flag that shows it. Both are set before
        // the layout settles.
        player.setCurrentSong(QJsonObject{{"id", 7}, {"title", "Lumen"}});
        player.setShowBottomPlayer(true);
        settle();
        QQuickItem *bar = item(QStringLiteral("mobilePlayer"));
        QTRY_VERIFY(shownOnScreen(bar));
        // The narrow window's own player, as the application shows it.
        QTRY_VERIFY(shownOnScreen(item(QStringLiteral("mobileBottomPlayer"))));
        // Waits until the bar has faded in, so the drag starts on a bar at rest.
        QTRY_COMPARE(bar->opacity(), 1.0);
        shoot(QStringLiteral("shell-narrow-player"));

        // Drag it up to the top of the window.
        QPoint at = centreOf(bar);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at);
        // Moves up 25 pixels at a time with the button held, until the pointer is at 40 or above.
        // From y = 840 that takes 32 steps. The cap of 40 steps covers 1000 pixels, more than the
        // window's height of 900.
        for (int step = 0; step < 40 && at.y() > 40; ++step) {
            at.ry() -= 25;
            QTest::mouseMove(window(), at);
            // Lets the bar follow each move before the next one, so the drag arrives as a series
            // of small moves and not as one jump.
            settle();
        }
        QTRY_VERIFY(shownOnScreen(item(QStringLiteral("playerTrashTarget"))));
        QObject *frameState = item(QStringLiteral("frame"))->property("frameState").value<QObject *>();
        // The frame must have noticed the player over the target before the button is released, as
        // the release is what opens the question.
        QTRY_VERIFY(frameState->property("playerOverTrashTarget").toBool());
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
        // 90 percent of the window's width, here 720 pixels.
        QCOMPARE(item(QStringLiteral("playerTrashTarget"))->width(), 0.9 * 800);
        // The drop does not hide the player straight away: a single sheet asks first.
        QTRY_COMPARE(SheetPresenter::instance().count(), 1);
        QCOMPARE(SheetPresenter::instance().top()->properties().value("title").toString(),
                 QStringLiteral("Hide player?"));

        // The question is closed without an answer, and the player is hidden and moved back,
        // because the following tests share this state.
        SheetPresenter::instance().pop();
        settle();
        player.setShowBottomPlayer(false);
        player.setMobileBottomPlayerPositionY(0);
        settle();
        QCOMPARE(m_harness->messages(), QStringList());
    }

    void bottomNavigationBarItemsSwitchBranches()
    {
        resize(800, 800);
        m_router->go(QStringLiteral("/HomeScreen"));
        // A second bar, made apart from the frame's own. Both contain items of the same names, so
        // the lookups below start from this bar and not from the window.
        auto *bar = qobject_cast<QQuickItem *>(m_harness->create(
            "import QtQuick\nimport Ondrix.Common\nimport Ondrix.Components\nBottomNavBarWidget { objectName: \"standaloneBar\"; width: 800 }"));
        QVERIFY(bar);
        // The bar is drawn and can be clicked only once it is part of the window's item tree. The
        // z value puts it above the frame, so the clicks reach it.
        bar->setParentItem(window()->contentItem());
        bar->setY(700);
        bar->setZ(100);
        settle();
        QTRY_VERIFY(bar->height() > 0);
        QObject *model = bar->property("model").value<QObject *>();
        QTRY_COMPARE(model->property("selectedIndex").toInt(), 0);

        const int before = HapticFeedback::instance().lightImpactCount();
        click(findItem(bar, QStringLiteral("bottomNavItem2")));
        QCOMPARE(m_router->location(), QStringLiteral("/BottomNavLibraryScreen"));
        // One impact from the item and one from the bar, as in the test of the models without a
        // view.
        QCOMPARE(HapticFeedback::instance().lightImpactCount() - before, 2);
        QTRY_COMPARE(model->property("selectedIndex").toInt(), 2);
        // The items spread over the bar, the last one at its right end.
        QQuickItem *last = findItem(bar, QStringLiteral("bottomNavItem3"));
        // The right edge of the last item, in the bar's own coordinates, must lie at 780: the
        // width of 800 less a margin of 20, to within one pixel.
        QVERIFY(qAbs(last->mapToItem(bar, QPointF(last->width(), 0)).x() - (800 - 20)) < 1.0);

        resize(1280, 800);
        // In the wide layout, where the side bar takes over, the bar folds itself away without
        // being told by the test.
        QTRY_COMPARE(bar->height(), 0.0);
        QVERIFY(!bar->isVisible());
        // Removed here so that it neither covers the frame nor turns up in the lookups of later
        // tests.
        delete bar;
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        QCOMPARE(m_harness->messages(), QStringList());
    }

    void screenshotsOfBothLayoutsAndThemes()
    {
        if (m_screenshotDir.isEmpty())
            QSKIP("ONDRIX_SCREENSHOT_DIR is not set");
        // The pictures must not depend on where an earlier test left the player.
        MusicPlayState::instance().setShowBottomPlayer(false);
        MusicPlayState::instance().setMobileBottomPlayerPositionY(0);
        ThemeController &theme = ThemeController::instance();
        const QList<QPair<FFThemeNs::ThemeMode, QString>> themes = {{FFThemeNs::ThemeMode::Dark, "dark"},
                                                                     {FFThemeNs::ThemeMode::Light, "light"}};
        for (const auto &[mode, themeName] : themes) {
            theme.setThemeMode(mode);
            resize(1440, 900);
            // A click and not a call to the router, since the side bar's mark moves only with a
            // tap. Otherwise the picture would show the entry last tapped.
            click(item(QStringLiteral("sidebarEntry0")));
            shoot(QStringLiteral("shell-desktop-") + themeName);
            resize(820, 900);
            m_router->go(QStringLiteral("/DiscoverScreen"));
            // No settling is needed before this, as shoot() does it itself. In the dark pass the
            // file is shell-narrow-dark.png.
            shoot(QStringLiteral("shell-narrow-") + themeName);
        }
        // The theme is shared state, and the loop ends on light, so dark is set again.
        theme.setThemeMode(FFThemeNs::ThemeMode::Dark);
        QCOMPARE(m_harness->messages(), QStringList());
    }
};

ONDRIX_TEST_MAIN(NavigationShellViewTest)
#include "tst_navigation_shell_view.moc"
