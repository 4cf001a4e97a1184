// The header bar's state against a local platform: what its start does (the
// token check, the profile load when none is held, the greeting by the hour),
// what it shows from the application state, the debounced search, its buttons
// and every entry of the account menu.

#include "support/test_registry.h"
#include "support/api_test_support.h"

#include "common/actions/discover/discover_actions.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/services/endpoints.h"
#include "ff/frame_scheduler.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/ui_timing.h"
#include "components/shared/desktop_header_bar/desktop_header_bar_widget_state.h"
#include "components/shared/desktop_header_bar/menu_items.h"
#include "components/buy_sell/buy_sell_options_model.h"
#include "components/home/switch_profile_dropup_model.h"
#include "ff/nav/view_registry.h"
#include "pages/buy_sell/buy_sell_pages.h"
#include "pages/home/home_pages.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace ApiTestSupport;
using Picture = DesktopHeaderBarWidgetState::PictureKind;
// Lets the enum travel through the QVariant-based test table of pictureForm(). The macro belongs
// at global scope, which is why it stands before the anonymous namespace.
Q_DECLARE_METATYPE(Picture)

namespace {

// The endpoints are full addresses, while the fake platform scripts and records requests by path.
// QUrl::path() drops the scheme, host, port and query.
QString pathOf(const QString &url) { return QUrl(url).path(); }

// The counter belongs to a process-wide instance and is not reset between tests, so callers take
// it before an action and compare the difference.
int haptics() { return HapticFeedback::instance().lightImpactCount(); }

// The trading sheet registered as at start, or not (before token trading exists).
void setTradingInstalled(bool installed)
{
    // The view registry is shared by the whole process. A test that unregisters the sheet has to
    // register it again, because init() does not.
    if (installed)
        BuySellPages::install();
    else
        ViewRegistry::instance().unregisterView(BuySellOptionsDropupModel::view());
}

// The reply to the profile request. Its name is what startChecksTokensThenLoadsTheProfile() waits
// for, and its keyword matches the one init() stores.
QJsonObject profileReply()
{
    return QJsonObject{
        {"success", true},
        {"view", QJsonObject{{"name", "Nova Lumen"}, {"keyword", "nova"}, {"img_path", "/media/nova.png"}}},
        {"accounts", QJsonArray{QJsonObject{{"id", 801}, {"name", "Nova Lumen"}}}},
    };
}

void closeAllSheets()
{
    while (SheetPresenter::instance().anyOpen())
        SheetPresenter::instance().pop();
    // Runs the frame work that closing the sheets leaves behind. cleanup() calls this first, while
    // the router is still current.
    FrameScheduler::flush();
}

} // namespace

// Each test starts on the home page with stored tokens, no held profile and a fresh router. A test
// that needs other session values sets them before startHeader(), or afterwards to see the header
// follow them.
class DesktopHeaderBarTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    std::unique_ptr<AppRouter> m_router;
    QObject m_view; // stands in for the header's view item

    // No QML engine creates the state here, so componentComplete() is called by hand to begin the
    // start. The start goes on asynchronously, so tests that need its outcome wait for
    // coreAppDataReady(). The caller owns the state, which therefore ends with the test body,
    // before cleanup() removes the router.
    std::unique_ptr<DesktopHeaderBarWidgetState> startHeader()
    {
        auto state = std::make_unique<DesktopHeaderBarWidgetState>(&m_view);
        state->componentComplete();
        return state;
    }

    void goTo(const QString &location)
    {
        m_router->go(location);
        // Route changes are followed by work put off to the next frame. Flushing it lets callers
        // check the state straight after goTo() without waiting.
        FrameScheduler::flush();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        // Runs the interface delays at a twentieth of their length, so the debounced searches
        // finish well inside the QTRY timeouts.
        UiTiming::setScale(0.05);
        // Sheet heights are fractions of this window height: 0.6 gives 480, 0.9 gives 720 and 0.5
        // gives 400.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
    }

    void init()
    {
        // The reset comes first, and the replies, tokens and keyword set after it are what the
        // test starts from. A test may script the same path again, as aRefusedTokenStillGreets()
        // does.
        resetSession(m_platform);
        m_platform.on("POST", pathOf(AuthEndpoints::verifyJWTToken()), ScriptedReply::json(QJsonObject{}));
        m_platform.on("GET", pathOf(ProfileEndpoints::getUser()), ScriptedReply::json(profileReply()));
        storeTokens(validJwt(), validJwt());
        store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova"));
        // With no profile held, the start has to request one. Left-over values from an earlier
        // test would suppress that request and change the name, the arrow and the picture.
        UserSession::instance().setUserProfile(QJsonValue::Null);
        UserSession::instance().setUserProfileAccounts(QJsonValue::Null);
        UserSession::instance().setUserProfilePhotoUrl(QString());
        m_router.reset(createRouter());
        AppRouter::setCurrent(m_router.get());
        goTo(QStringLiteral("/HomeScreen"));
        // The clock is static, so the fixed time set by greetingByTheHour() would otherwise last
        // into later tests.
        DesktopHeaderBarWidgetState::setClock({});
    }

    // The order matters: the sheets close while the router still exists, the current pointer is
    // cleared before the router it names is deleted, and the last flush runs what frame work
    // remains.
    void cleanup()
    {
        closeAllSheets();
        AppRouter::setCurrent(nullptr);
        m_router.reset();
        FrameScheduler::flush();
    }

    void startChecksTokensThenLoadsTheProfile()
    {
        auto state = startHeader();
        // The model is made at once and kept for the discover page.
        QVERIFY(state->model());
        QVERIFY(state->searchTextController());
        QCOMPARE(DesktopHeaderBarState::instance().desktopHeaderBarModel(), state->model());
        QCOMPARE(state->currentRoute(), QStringLiteral("/HomeScreen"));

        // Readiness arrives through the event loop, after the token reply, so it is waited for and
        // not checked once.
        QTRY_VERIFY(state->coreAppDataReady());
        QVERIFY(!state->greetingText().isEmpty());
        QVERIFY(m_platform.waitForRequest(pathOf(ProfileEndpoints::getUser())));
        // The token check went out before the profile request.
        const QList<RecordedRequest> requests = m_platform.requests();
        // -1 means not seen, and the "< 0" conditions in the loop keep the first occurrence of
        // each path even if a request is repeated.
        int verifyAt = -1, profileAt = -1;
        for (int i = 0; i < requests.size(); ++i) {
            if (requests[i].path == pathOf(AuthEndpoints::verifyJWTToken()) && verifyAt < 0)
                verifyAt = i;
            if (requests[i].path == pathOf(ProfileEndpoints::getUser()) && profileAt < 0)
                profileAt = i;
        }
        // Needed beside the comparison below: a missing token check would leave -1, and -1 <
        // profileAt would pass. A missing profile request fails the second check, since no index
        // from 0 up is below -1.
        QVERIFY(verifyAt >= 0);
        QVERIFY(verifyAt < profileAt);
        QTRY_COMPARE(state->profileName(), QStringLiteral("Nova Lumen"));
    }

    void aHeldProfileIsNotLoadedAgain()
    {
        UserSession::instance().setUserProfile(QJsonObject{{"name", "Held"}});
        auto state = startHeader();
        QTRY_VERIFY(state->coreAppDataReady());
        // Checked only once the start has reported itself ready, so that a profile request sent
        // during the start would already have been counted.
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getUser())), 0);
        QCOMPARE(state->profileName(), QStringLiteral("Held"));
    }

    void aRefusedTokenStillGreets()
    {
        // Replaces the accepting reply from init() with a 401. The start must still reach
        // readiness and set a greeting instead of stopping at the refusal.
        m_platform.on("POST", pathOf(AuthEndpoints::verifyJWTToken()),
                      ScriptedReply::json(QJsonObject{{"detail", "invalid"}, {"code", "token_not_valid"}}, 401));
        auto state = startHeader();
        QTRY_VERIFY(state->coreAppDataReady());
        QVERIFY(!state->greetingText().isEmpty());
    }

    void greetingByTheHour_data()
    {
        // The rows sit on both sides of each boundary: hours 0 to 11 are morning, 12 to 16
        // afternoon and 17 to 23 evening. 11:59 and 12:00 therefore differ, as do 16:59 and 17:00.
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");

        QTest::newRow("midnight") << QTime(0, 0) << "Good Morning";
        QTest::newRow("11:59") << QTime(11, 59) << "Good Morning";
        QTest::newRow("12:00") << QTime(12, 0) << "Good Afternoon";
        QTest::newRow("16:59") << QTime(16, 59) << "Good Afternoon";
        QTest::newRow("17:00") << QTime(17, 0) << "Good Evening";
        QTest::newRow("23:59") << QTime(23, 59) << "Good Evening";
    }

    void greetingByTheHour()
    {
        QFETCH(QTime, time);
        QFETCH(QString, greeting);

        UserSession::instance().setUserProfile(QJsonObject{{"name", "Held"}});
        const QDateTime at(QDate(2026, 3, 14), time);
        // The time is captured by value because the static clock outlives this function and is
        // replaced only by the next init(). The clock has to be set before the header starts,
        // since the greeting is worked out during the start.
        DesktopHeaderBarWidgetState::setClock([at] { return at; });
        auto state = startHeader();
        QTRY_VERIFY(state->coreAppDataReady());
        QCOMPARE(state->greetingText(), greeting);
        QCOMPARE(state->model()->greetingText(), greeting);
    }

    // The greeting on the home page only; the discover page told apart (the
    // narrow header leaves its search box out there).
    void greetingOnTheHomePageOnly_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("onDiscover");

        QTest::newRow("home") << "/HomeScreen" << true << false;
        // A page nested under /HomeScreen does not count as the home page, so the path has to
        // match as a whole and not by its beginning.
        QTest::newRow("more listings") << "/HomeScreen/MoreListingsScreen" << false << false;
        QTest::newRow("discover") << "/DiscoverScreen" << false << true;
        QTest::newRow("the artists map over discover") << "/VectorMapScreen" << false << false;
        QTest::newRow("profile over the shell") << "/ProfileScreen?profileKeyword=nova" << false << false;
    }

    void greetingOnTheHomePageOnly()
    {
        QFETCH(QString, location);
        QFETCH(bool, shown);
        QFETCH(bool, onDiscover);
        // The header starts on the home page and is then moved, so the row checks that it follows
        // a route change and not just the route it started on.
        auto state = startHeader();
        goTo(location);
        QCOMPARE(state->showGreeting(), shown);
        QCOMPARE(state->showsDiscover(), onDiscover);
    }

    void whatTheProfileShows_data()
    {
        QTest::addColumn<QJsonValue>("profile");
        QTest::addColumn<QJsonValue>("accounts");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("arrow");
        QTest::addColumn<bool>("unread");

        const QJsonArray one{QJsonObject{{"keyword", "a"}}};
        const QJsonArray two{QJsonObject{{"keyword", "a"}}, QJsonObject{{"keyword", "b"}}};
        // The three values come from different places: the name from the profile, the arrow from
        // having more than one account, and the unread mark from a count above zero. The last row
        // shows their independence, with no name, no count and still an arrow.
        QTest::newRow("no profile") << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null) << "" << false
                                    << false;
        QTest::newRow("one account, none unread")
            << QJsonValue(QJsonObject{{"name", "Sam"}, {"unread_message_count", 0}}) << QJsonValue(one) << "Sam"
            << false << false;
        QTest::newRow("two accounts, unread")
            << QJsonValue(QJsonObject{{"name", "Sam"}, {"unread_message_count", 3}}) << QJsonValue(two) << "Sam"
            << true << true;
        QTest::newRow("no name, no count") << QJsonValue(QJsonObject{{"keyword", "sam"}}) << QJsonValue(two) << ""
                                           << true << false;
    }

    void whatTheProfileShows()
    {
        QFETCH(QJsonValue, profile);
        QFETCH(QJsonValue, accounts);
        QFETCH(QString, name);
        QFETCH(bool, arrow);
        QFETCH(bool, unread);

        UserSession::instance().setUserProfile(profile);
        UserSession::instance().setUserProfileAccounts(accounts);
        // Nothing waits between the start and the checks, so the values come from the session as
        // set above. In the row without a profile, the load begun by the start has no chance to
        // fill in the name first.
        auto state = startHeader();
        QCOMPARE(state->profileName(), name);
        QCOMPARE(state->hasMultipleAccounts(), arrow);
        QCOMPARE(state->hasUnreadMessages(), unread);
    }

    void pictureForm_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<Picture>("kind");

        // The form is chosen from the address alone, without a request. The extension is compared
        // without regard to case, so A.JPEG is an image, while a missing or unknown extension
        // gives the placeholder.
        QTest::newRow("none") << "" << Picture::Placeholder;
        QTest::newRow("not an image") << "https://cdn.example/file.pdf" << Picture::Placeholder;
        QTest::newRow("no extension") << "https://cdn.example/avatar" << Picture::Placeholder;
        QTest::newRow("png") << "https://cdn.example/a.png" << Picture::Image;
        QTest::newRow("upper-case jpeg") << "https://cdn.example/A.JPEG" << Picture::Image;
        QTest::newRow("svg") << "https://cdn.example/a.svg" << Picture::Svg;
    }

    void pictureForm()
    {
        QFETCH(QString, url);
        QFETCH(Picture, kind);
        QCOMPARE(DesktopHeaderBarWidgetState::pictureKindFor(url), kind);
    }

    void typingRunsOneSearchAfterTheLastKey()
    {
        auto state = startHeader();
        goTo(QStringLiteral("/DiscoverScreen"));
        QSignalSpy searches(&DiscoverActions::instance(), &DiscoverActions::searchRequested);
        // Each call restarts the wait, so three quick texts lead to one search carrying the last
        // of them. "abc " is searched as "abc", because the text is trimmed.
        for (const QString &text : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc ")}) {
            state->searchTextController()->setText(text);
            state->runSearch(false);
        }
        // Right after the typing, the search must be waiting and not sent. Without these two
        // checks an immediate search followed by silence would also satisfy the count of 1 below.
        QVERIFY(DiscoverActions::instance().searchPending());
        QCOMPARE(searches.count(), 0);
        QTRY_COMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QStringLiteral("abc"));
        // Nothing is left to run: the one timer has fired.
        QVERIFY(!DiscoverActions::instance().searchPending());
        QCOMPARE(searches.count(), 1);
    }

    void clearingSearchesAtOnceWithAnEmptyText()
    {
        auto state = startHeader();
        goTo(QStringLiteral("/DiscoverScreen"));
        state->searchTextController()->setText(QStringLiteral("lumen"));
        // Leaves a search for "lumen" waiting. The spy is attached only afterwards, and the first
        // search it sees must be the empty one from clearSearch().
        state->runSearch(false);
        QSignalSpy searches(&DiscoverActions::instance(), &DiscoverActions::searchRequested);
        const int before = haptics();
        state->clearSearch();
        QCOMPARE(haptics() - before, 1);
        QCOMPARE(state->searchTextController()->text(), QString());
        QTRY_COMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QString());
        // The typed search that was still waiting went with it.
        QVERIFY(!DiscoverActions::instance().searchPending());
        QCOMPARE(searches.count(), 1);
    }

    void searchFromAnotherBranchGoesToDiscoverFirst()
    {
        auto state = startHeader();
        QSignalSpy searches(&DiscoverActions::instance(), &DiscoverActions::searchRequested);
        state->searchTextController()->setText(QStringLiteral("nova"));
        const int before = haptics();
        // Started from the home page, so the call first has to change the branch. The text typed
        // before the move must survive it and be searched once the discover page is there.
        state->runSearch(true);
        QTRY_COMPARE(m_router->location(), QStringLiteral("/DiscoverScreen"));
        QCOMPARE(haptics() - before, 1);
        QCOMPARE(searches.count(), 0); // the branch settles first
        QTRY_COMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QStringLiteral("nova"));
    }

    void buttonsOpenTheirPages()
    {
        auto state = startHeader();
        int before = haptics();
        state->openFanmail();
        QCOMPARE(m_router->location(), QStringLiteral("/FanmailChatHistoryScreen"));
        QCOMPARE(haptics() - before, 1);
        // Taken again so that the second button is measured by itself, without the feedback of the
        // first.
        before = haptics();
        state->openSettings();
        QCOMPARE(m_router->location(), QStringLiteral("/SettingsScreen"));
        QCOMPARE(haptics() - before, 1);
    }

    void nameRowOpensTheSwitchSheetWithSeveralAccounts()
    {
        // The sheet as the home pages register it at start.
        HomePages::install();
        UserSession::instance().setUserProfile(QJsonObject{{"name", "Sam"}});
        auto state = startHeader();

        // The accounts change after the header has started, so the tap has to read the list as it
        // is now. One account opens nothing, two open the switch sheet.
        UserSession::instance().setUserProfileAccounts(QJsonArray{QJsonObject{{"keyword", "a"}}});
        state->tapProfileName();
        QCOMPARE(SheetPresenter::instance().count(), 0);

        UserSession::instance().setUserProfileAccounts(
            QJsonArray{QJsonObject{{"keyword", "a"}}, QJsonObject{{"keyword", "b"}}});
        state->tapProfileName();
        QCOMPARE(SheetPresenter::instance().count(), 1);
        QCOMPARE(SheetPresenter::instance().top()->view(), SwitchProfileDropupModel::kViewName);
        QCOMPARE(SheetPresenter::instance().top()->requestedHeight(), 0.6 * 800);
    }

    void menuEntries_data()
    {
        // "acted" is what chooseMenuItem() returns and also decides whether one haptic is
        // expected. "sheetHeight" is a fraction of the window height, with 0.0 meaning that no
        // sheet may open. "location" is the page expected afterwards, which equals "from" for
        // entries that open a sheet or do nothing.
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("withProfile");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("acted");
        QTest::addColumn<QString>("location");
        QTest::addColumn<double>("sheetHeight");
        QTest::addColumn<bool>("withTrading");

        QTest::newRow("view profile") << "/HomeScreen" << true << "View profile" << true
                                      << "/ProfileScreen?profileKeyword=nova" << 0.0 << true;
        // The profile page is addressed by the keyword of the held profile. Without a profile the
        // entry does nothing and gives no haptic.
        QTest::newRow("view profile without a profile")
            << "/HomeScreen" << false << "View profile" << false << "/HomeScreen" << 0.0 << true;
        QTest::newRow("wallet") << "/DiscoverScreen" << true << "Wallet" << true << "/WalletScreen" << 0.0 << true;
        // Choosing the page one is already on counts as not acted, so it gives no feedback and
        // leaves the location alone.
        QTest::newRow("wallet on the wallet page") << "/WalletScreen" << true << "Wallet" << false << "/WalletScreen"
                                                   << 0.0 << true;
        QTest::newRow("fan mail") << "/HomeScreen" << true << "Fanmail" << true << "/FanmailChatHistoryScreen" << 0.0 << true;
        QTest::newRow("buy or sell") << "/HomeScreen" << true << "Buy/sell PLIM" << true << "/HomeScreen" << 0.9 << true;
        QTest::newRow("security") << "/HomeScreen" << true << "Security" << true << "/SecuritySettingsScreen" << 0.0 << true;
        QTest::newRow("pages") << "/HomeScreen" << true << "Pages" << true << "/PagesScreen" << 0.0 << true;
        QTest::newRow("settings") << "/HomeScreen" << true << "Settings" << true << "/SettingsScreen" << 0.0 << true;
        QTest::newRow("logout") << "/HomeScreen" << true << "Logout" << true << "/HomeScreen" << 0.5 << true;
        // With the sheet's view unregistered, the entry has to refuse quietly, and neither a sheet
        // nor a haptic may follow.
        QTest::newRow("buy or sell before trading exists")
            << "/HomeScreen" << true << "Buy/sell PLIM" << false << "/HomeScreen" << 0.0 << false;
        QTest::newRow("the divider") << "/HomeScreen" << true << "" << false << "/HomeScreen" << 0.0 << true;
    }

    void menuEntries()
    {
        QFETCH(QString, from);
        QFETCH(bool, withProfile);
        QFETCH(QString, entry);
        QFETCH(bool, acted);
        QFETCH(QString, location);
        QFETCH(double, sheetHeight);
        QFETCH(bool, withTrading);

        setTradingInstalled(withTrading);
        UserSession::instance().setUserProfile(withProfile ? QJsonValue(QJsonObject{{"keyword", "nova"}})
                                                        : QJsonValue(QJsonValue::Null));
        // The header starts on the page under test, so the wallet row depends on the state reading
        // the current route at its start and not only on later changes.
        goTo(from);
        auto state = startHeader();
        const int before = haptics();

        QCOMPARE(state->chooseMenuItem(entry), acted);
        FrameScheduler::flush();
        QCOMPARE(haptics() - before, acted ? 1 : 0);
        QCOMPARE(m_router->currentLocation(), location);
        QCOMPARE(SheetPresenter::instance().count(), sheetHeight > 0 ? 1 : 0);
        if (sheetHeight > 0)
            QCOMPARE(SheetPresenter::instance().top()->requestedHeight(), sheetHeight * 800);
        if (entry == "Logout")
            QCOMPARE(SheetPresenter::instance().top()->view(), QStringLiteral("LogoutDropupWidget"));
        if (entry == "Buy/sell PLIM" && acted) {
            // The trading sheet with its sell options, its other parameters at their defaults.
            QCOMPARE(SheetPresenter::instance().top()->view(), QStringLiteral("BuySellOptionsDropupWidget"));
            // The whole property map is compared, so a further parameter passed along by the menu
            // would fail here.
            QCOMPARE(SheetPresenter::instance().top()->properties(), (QVariantMap{{"showSellOptions", true}}));
        }
        // Puts the sheet back into the shared registry for the tests that follow.
        setTradingInstalled(true);
    }

    void menuRowsAreSevenADividerAndLogout_data()
    {
        QTest::addColumn<bool>("withTrading");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("with trading") << true
                                      << QStringList({"View profile", "Wallet", "Fanmail", "Buy/sell PLIM", "Security",
                                                      "Pages", "Settings", "", "Logout"});
        // An entry that would open nothing is not offered.
        QTest::newRow("before trading exists")
            << false << QStringList({"View profile", "Wallet", "Fanmail", "Security", "Pages", "Settings", "", "Logout"});
    }

    void menuRowsAreSevenADividerAndLogout()
    {
        QFETCH(bool, withTrading);
        QFETCH(QStringList, texts);
        // The rows are built between the two calls because menuRows() looks at the registry when
        // it is called. The sheet is registered again before the comparisons, so a failing one,
        // which returns at once, cannot leave it out.
        setTradingInstalled(withTrading);
        const QList<MenuItem> rows = MenuItems::menuRows();
        setTradingInstalled(true);
        QStringList shown;
        for (const MenuItem &row : rows)
            shown << row.text;
        QCOMPARE(shown, texts);
        // A divider is the row with an empty text and no other. This is why menuEntries() can use
        // "" to stand for choosing it.
        for (const MenuItem &row : rows)
            QCOMPARE(row.divider, row.text.isEmpty());
    }

    void aLaterHeaderReplacesTheModel()
    {
        auto first = startHeader();
        // A guarded pointer turns null when the controller is deleted, which makes the deletion
        // visible without touching a dead object.
        QPointer<TextEditingController> controller = first->searchTextController();
        auto second = startHeader();
        QCOMPARE(DesktopHeaderBarState::instance().desktopHeaderBarModel(), second->model());
        // The first header goes while the second one's model is registered. Its teardown may clear
        // the shared entry only if the entry is still its own, otherwise the discover page would
        // lose the live model.
        first.reset();
        QCOMPARE(DesktopHeaderBarState::instance().desktopHeaderBarModel(), second->model());
        // The controller may be deleted by way of the event loop, so this waits instead of
        // checking once.
        QTRY_VERIFY(!controller);
        second.reset();
        // Now the header that owns the registered model goes, and the entry has to be emptied with
        // it. Reading the search text without a model gives an empty string.
        QVERIFY(!DesktopHeaderBarState::instance().desktopHeaderBarModel());
        QCOMPARE(DesktopHeaderBarState::instance().searchText(), QString());
    }
};

ONDRIX_TEST_MAIN(DesktopHeaderBarTest)
#include "tst_desktop_header_bar.moc"
