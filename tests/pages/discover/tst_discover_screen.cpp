// The discover screen and its filters sheet offscreen against the local
// platform, in both layouts and without a QML warning: the first load, tabs
// with their listings, sub-noun chips, the search field of narrow windows,
// paging on scroll past an empty page, the Favorites Feed's list view, swipes,
// the single-result sheet by name (nothing shows while no view has that
// name), the filters sheet writing each change into AppState (discover's set
// or the map's) and the screen reloading only when the set changed.

#include "support/test_registry.h"
#include "common/notifiers/filters_state.h"
#include "ff/window_metrics.h"
#include "support/discover_test_support.h"
#include "support/media_test_support.h"
#include "support/quick_items.h"

#include "common/caching/offline_listings_caching_actions.h"
#include "common/notifiers/desktop_header_bar_model.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/notifiers/discover_state.h"
#include "common/utils/utils_preferences.h"
#include "components/discover/discover_filters_dropup/discover_filters_dropup_model.h"
#include "common/utils/utils_screens.h"
#include "ff/nav/view_registry.h"
#include "main/ondrix_app.h"
#include "pages/discover/discover_screen/discover_screen_widget_state.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QtTest>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;
using namespace DiscoverTestSupport;
using MediaTestSupport::SheetWindow;
using testsupport::findItem;

namespace {

// Runs three rounds because the work of one can queue more for the next: a flushed frame may post
// events, and a handled event may ask for another frame. Deferred deletes are sent by hand, since
// processEvents() called without a running event loop does not carry them out. It waits for no
// reply from the platform, so tests pair it with QTRY checks wherever a request is on its way.
void discoverScreenSettle()
{
    for (int i = 0; i < 3; ++i) {
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The view's own warnings: a loopback socket closing under a request that
// was given up is not the view's.
#define CHECK_NO_QML_MESSAGES(h)                                                                                      \
    do {                                                                                                              \
        QStringList own;                                                                                              \
        for (const QString &m : (h).messages())                                                                       \
            if (!m.startsWith(QLatin1String("QIODevice::")))                                                           \
                own.append(m);                                                                                        \
        QVERIFY2(own.isEmpty(), qPrintable(testsupport::joined(own)));                                                \
    } while (false)

// The window, harness and toast recorder live for the whole run, while session, platform content,
// router and page are made anew around each test. Most tests go through show() and then compare
// three things: the page's model, the DiscoverState singleton, and the requests that m_platform
// recorded.
class DiscoverScreenTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // Supplies the discover content that the counts in the tests rest on. It is reset and
    // installed on m_platform before each test, after the session reset.
    DiscoverPlatform m_discover;
    // AppState holds only a pointer to this member, so cleanupTestCase() takes it back before the
    // fixture goes away.
    FixedConnectivity m_connectivity;
    std::unique_ptr<ToastRecorder> m_toasts;
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;
    std::unique_ptr<QmlHarness> m_harness;
    // Built on the harness and therefore declared after it: members are destroyed in reverse
    // order, and cleanupTestCase() resets the two in that same order.
    std::unique_ptr<SheetWindow> m_sheets;
    // A guarded pointer, null in a test that never calls show() and null again once the page is
    // gone, so the delete in cleanup() then does nothing.
    QPointer<QQuickItem> m_page;

    // The page area of `width` with 5 columns by 4 rows of cards: pages of 20.
    void layout(int width)
    {
        m_sheets->resize(width, 800);
        const bool large = width >= 1080;
        // At 1280 the card is 160 and the container becomes 5 * 160 + 47 = 847 by 640; at 800 the
        // card is 110 and it becomes 5 * 110 + 39 = 589 by 440.
        const double card = large ? 160 : 110;
        WindowMetrics::instance().setPageContainerWidth(5 * card + (large ? 47 : 39));
        WindowMetrics::instance().setPageContainerHeight(4 * card);
        discoverScreenSettle();
    }

    // Lays the window out before the page exists, so the page is built with the final metrics and
    // its first load already uses the page size that follows from them. Returns null when the QML
    // could not be created or is not an item. The listings are still loading on return, so callers
    // wait for the count first.
    DiscoverScreenWidgetState *show(int width)
    {
        layout(width);
        QObject *object = m_harness->create("import QtQuick\nimport Ondrix.Pages.Discover\nDiscoverScreenWidget { anchors.fill: parent }");
        m_page = qobject_cast<QQuickItem *>(object);
        if (!m_page)
            return nullptr;
        // The anchors follow whatever the parent is, so the page takes its size here. This sets
        // the visual parent only, not the QObject owner, which is why cleanup() deletes the page
        // itself.
        m_page->setParentItem(m_sheets->pages());
        discoverScreenSettle();
        return m_page->property("model").value<DiscoverScreenWidgetState *>();
    }

    // A singleton shared by all tests of the process, hence resetDiscoverState() both before and
    // after each of them.
    static DiscoverState &state() { return DiscoverState::instance(); }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<ToastRecorder>();
        OndrixApp::installViews();
        AppState::instance().setConnectionCheckerInstance(&m_connectivity);
        m_harness = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_harness);
        // The tests look at visible items and wait for frames, so none starts before the window is
        // on its (offscreen) screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }

    // The connectivity pointer is taken out of AppState first, then the sheets go before the
    // harness they were built on.
    void cleanupTestCase()
    {
        AppState::instance().setConnectionCheckerInstance(nullptr);
        m_sheets.reset();
        m_harness.reset();
    }

    // The order matters: content is installed after the session reset, and the user signs in once
    // the platform can answer. Online state and listing mode are put back because a test may have
    // left them changed.
    void init()
    {
        resetSession(m_platform);
        m_discover.reset();
        m_discover.install(m_platform);
        signInAs(LibraryPlatform::kLena);
        resetDiscoverState();
        m_connectivity.online = true;
        // The setter is a coroutine, so it is waited for; otherwise the page could be built while
        // the write is still under way.
        QCoro::waitFor(Utils::setListingMode(false));
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        // Puts the router on the discover branch, index 1, which the swipe test later compares
        // with.
        m_router->router()->goNamed("DiscoverScreen");
        // Messages and toasts are emptied last, so whatever the set-up itself raised is not
        // counted against the test.
        m_harness->clearMessages();
        m_toasts->clear();
    }

    // Runs after a failed test too, so it cannot rely on the test having closed its sheets. Sheets
    // close before the page that opened them is deleted, and the router outlives both.
    void cleanup()
    {
        m_sheets->closeAll();
        delete m_page.data();
        discoverScreenSettle();
        // Caching of listings can go on after the page is gone; waiting here keeps it from running
        // on into the next test's session.
        QTRY_VERIFY(OfflineListingsCachingActions::instance().isIdle());
        m_router.reset();
        resetDiscoverState();
    }

    // One width on either side of the 1080 limit that layout() uses. QtTest does not run a slot
    // ending in _data as a test, so this one serves just as a table for the tests that call it.
    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("large") << 1280;
        QTest::newRow("narrow") << 800;
    }

    // QtTest finds the table by the test's name plus _data, so each test needs its own slot even
    // when the rows are shared.
    void firstLoadTabsAndChips_data() { layouts_data(); }

    void firstLoadTabsAndChips()
    {
        QFETCH(int, width);
        DiscoverScreenWidgetState *model = show(width);
        QVERIFY(model);
        // Nothing cached yet: the first load goes to the platform.
        QTRY_COMPARE(model->listings()->count(), 20);
        QCOMPARE(model->pageTitle(), QStringLiteral("Artists"));
        QTRY_COMPARE(model->timeRankingTitle(), QStringLiteral("Hottest Today"));
        QCOMPARE(model->highlightedTabIndex(), 0);
        QVERIFY(model->showFilterButton());
        // The playable entities are a second load beside the listings, and the play-all button is
        // checked only once that one is over.
        QTRY_VERIFY(!state().isLoadingPlayableEntities());
        QTRY_VERIFY(model->showPlayAll());
        QVERIFY(findItem(m_page, "discoverGridView"));
        // The page has its own search box on narrow windows only; on large ones the text comes
        // from the desktop header bar.
        QCOMPARE(findItem(m_page, "discoverSearchBox")->isVisible(), width < 1080);
        QCOMPARE(state().buildContext(), m_page.data());
        // The chips of the reply's sub-nouns.
        QTRY_VERIFY(model->showSubNouns());
        QCOMPARE(model->subNouns(), QStringList({"bands", "venues"}));

        model->selectSubNoun("bands");
        QTRY_VERIFY(!state().isLoading() && model->listings()->count() > 0);
        QCOMPARE(model->pageTitle(), QStringLiteral("Bands"));
        // -1 stands for no tab: a chosen sub-noun takes the highlight away from the tabs.
        QCOMPARE(model->highlightedTabIndex(), -1);
        QCOMPARE(m_platform.lastRequest(kDiscoverPathLookup).queryValue("noun"), QStringLiteral("bands"));
        QCOMPARE(model->listings()->count(), 5);
        // The same chip again changes nothing.
        const int lookups = m_platform.requestCount(kDiscoverPathLookup);
        model->selectSubNoun("bands");
        discoverScreenSettle();
        // Compared after settling, so a lookup started by the second tap would have had its chance
        // to go out.
        QCOMPARE(m_platform.requestCount(kDiscoverPathLookup), lookups);

        // A tab drops the sub-noun; the drops tab has no filter button and a mint button by name.
        model->selectTab(3);
        QTRY_VERIFY(!state().isLoading());
        QCOMPARE(model->pageTitle(), QStringLiteral("Collectible Drops"));
        QCOMPARE(model->selectedSubNoun(), QString());
        QVERIFY(!model->showFilterButton());
        QVERIFY(model->showMintButton());
        QCOMPARE(model->listings()->count(), 3);
        // The parameter must be absent from the request altogether, not sent as false.
        QVERIFY(!m_platform.lastRequest(kDiscoverListings).hasQuery("enforce_has_music"));
        discoverScreenSettle();
        CHECK_NO_QML_MESSAGES(*m_harness);
    }

    void pagingFavoritesAndSwipes_data() { layouts_data(); }

    void pagingFavoritesAndSwipes()
    {
        QFETCH(int, width);
        DiscoverScreenWidgetState *model = show(width);
        QTRY_COMPARE(model->listings()->count(), 20);
        model->selectTab(1); // songs: 60
        QTRY_COMPARE(model->listings()->count(), 20);
        // Three pages hold the 60; the fourth is empty.
        while (m_platform.lastRequest(kDiscoverListings).queryValue("offset") != QLatin1String("60")) {
            // Both loads have to be over before more is asked for, so that each round of the loop
            // stands for exactly one page.
            QTRY_VERIFY(!state().isLoading() && !state().isLoadingPlayableEntities());
            const int before = m_platform.requestCount(kDiscoverListings);
            model->loadMoreData();
            // The request count is compared as well as the loading flag, because the flag alone
            // could still be false from before the call. Offsets 0, 20 and 40 bring the 60 songs;
            // the loop stops once offset 60 has been asked for, and that reply adds nothing.
            QTRY_VERIFY(m_platform.requestCount(kDiscoverListings) > before && !state().isLoading());
        }
        QCOMPARE(model->listings()->count(), 60);
        // The empty page ends nothing, and the list does not ask by itself.
        QVERIFY(!state().listingsEnded());
        // Settled on both sides of the wait, so a request that the page would send by itself shows
        // up in the count.
        discoverScreenSettle();
        const int pages = m_platform.requestCount(kDiscoverListings);
        QTRY_VERIFY(!state().isLoading() && !state().isLoadingPlayableEntities());
        discoverScreenSettle();
        QCOMPARE(m_platform.requestCount(kDiscoverListings), pages);
        // The next arrival at the end asks again, one page on.
        model->loadMoreData();
        QTRY_VERIFY(m_platform.requestCount(kDiscoverListings) > pages && !state().isLoading());
        // The empty page moved the offset on as a full one would: 60 + 20 = 80.
        QCOMPARE(m_platform.lastRequest(kDiscoverListings).queryValue("offset"), QStringLiteral("80"));
        QCOMPARE(model->listings()->count(), 60);

        // Favorites Feed switches to the list view, and back for another tab.
        model->selectTab(6);
        // Checked with no wait in between: the view mode changes within selectTab() itself, before
        // the feed has loaded.
        QVERIFY(model->isListViewSelected());
        QTRY_VERIFY(!state().isLoading() && model->listings()->count() > 0);
        QVERIFY(!model->showPlayAll());
        discoverScreenSettle();
        QVERIFY(findItem(m_page, "discoverListView"));
        // Swiping on the last tab goes to the library branch on narrow windows only.
        model->horizontalSwipeEnded(-400);
        // A negative swipe goes forward. Tab 6 has no tab after it, so a narrow window moves on to
        // branch 2, while a large one stays on branch 1.
        QCOMPARE(m_router->router()->currentBranchIndex(), width < 1080 ? 2 : 1);
        // Brings the narrow case back to the discover branch, so the swipe back starts from the
        // same place in both layouts.
        m_router->router()->goNamed("DiscoverScreen");
        model->horizontalSwipeEnded(400);
        // A positive swipe goes back one tab, from 6 to 5, and leaving the feed also ends the list
        // view.
        QCOMPARE(model->selectedTabIndex(), 5);
        QVERIFY(!model->isListViewSelected());
        QTRY_VERIFY(!state().isLoading());
        discoverScreenSettle();
        CHECK_NO_QML_MESSAGES(*m_harness);
    }

    void searchFieldAndEmptyMessage()
    {
        // Made before the page, so that the timers the page starts are moved by advance() and not
        // by real time.
        ManualTimers timers;
        DiscoverScreenWidgetState *model = show(800);
        QTRY_COMPARE(model->listings()->count(), 20);
        model->screenModel()->setSearchText(QStringLiteral("zzz"));
        model->runSearch(false);
        // runSearch(false) waits for a delay before it searches, and 1200 carries the clock past
        // it. runSearch(true) in a later test needs only advance(0).
        timers.advance(1200);
        // The second condition is what shows that the search has run: the first load is over by
        // now, so not loading would hold at once.
        QTRY_VERIFY(!state().isLoading() && state().isShowingSearchResults());
        QCOMPARE(model->listings()->count(), 0);
        QVERIFY(model->showEmptyState());
        QCOMPARE(model->emptyText(), QStringLiteral("No search results for zzz"));
        QCOMPARE(model->highlightedTabIndex(), -1);
        QVERIFY(model->showClearSearch());
        model->clearSearch();
        timers.advance(0);
        // Clearing goes back to the selected tab, whose first page of 20 is loaded again.
        QTRY_VERIFY(!state().isLoading() && model->listings()->count() == 20);
        QVERIFY(!model->showClearSearch());
        QCOMPARE(model->highlightedTabIndex(), 0);
        discoverScreenSettle();
        CHECK_NO_QML_MESSAGES(*m_harness);
    }

    // The entity types of the listings on show.
    QStringList shownKinds(DiscoverScreenWidgetState *model)
    {
        QStringList kinds;
        for (int i = 0; i < model->listings()->count(); ++i) {
            const QString type = model->listings()->get(i).value("entity").toObject().value("type").toString();
            if (!kinds.contains(type))
                kinds.append(type);
        }
        return kinds;
    }

    void aTabDuringASearchShowsThatTabsKind_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("noun");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        // Three tabs in two widths give six rows. The noun is the plural sent in the path lookup;
        // the kind is the singular type found in the listing's entity.
        for (int width : {1280, 800}) {
            const QByteArray w = width >= 1080 ? " (header search)" : " (the page's field)";
            QTest::newRow("songs" + w) << width << 1 << "songs" << "song" << "Search Results · Songs";
            QTest::newRow("albums" + w) << width << 2 << "albums" << "album" << "Search Results · Albums";
            QTest::newRow("drops" + w) << width << 3 << "drops" << "drop" << "Search Results · Drops";
        }
    }

    // "1" finds artists, songs, albums and drops; a tab then narrows the
    // search to its kind, and the page shows only that kind.
    void aTabDuringASearchShowsThatTabsKind()
    {
        QFETCH(int, width);
        QFETCH(int, tab);
        QFETCH(QString, noun);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        ManualTimers timers;
        QQuickItem header;
        DesktopHeaderBarModel *headerModel = nullptr;
        DiscoverScreenWidgetState *model = show(width);
        QTRY_COMPARE(model->listings()->count(), 20);
        if (width >= 1080) {
            // Large windows read the search text from the header's model, so the test provides one
            // through the shared state; narrow ones read it from the screen's own model. The same
            // runSearch() serves both.
            headerModel = new DesktopHeaderBarModel(&header);
            DesktopHeaderBarState::instance().setDesktopHeaderBarModel(headerModel);
            headerModel->ensureSearchTextController()->setText(QStringLiteral("1"));
        } else {
            model->screenModel()->setSearchText(QStringLiteral("1"));
        }
        model->runSearch(false);
        timers.advance(1200);
        QTRY_VERIFY(!state().isLoading() && !state().isLoadingPlayableEntities() && state().isShowingSearchResults());
        QCOMPARE(model->pageTitle(), QStringLiteral("Search Results · All"));
        // More than one kind has to be on show here, or the single kind after the tab change would
        // prove nothing.
        QVERIFY(shownKinds(model).size() > 1);

        model->selectTab(tab);
        QTRY_VERIFY(!state().isLoading() && !state().isLoadingPlayableEntities());
        discoverScreenSettle();
        QCOMPARE(model->pageTitle(), title);
        QCOMPARE(m_platform.lastRequest(kDiscoverPathLookup).queryValue("noun"), noun);
        // The search text is kept across the tab change; only the noun of the lookup differs.
        QCOMPARE(m_platform.lastRequest(kDiscoverListings).queryValue("q"), QStringLiteral("1"));
        QVERIFY(model->listings()->count() > 0);
        QCOMPARE(shownKinds(model), QStringList{kind});
        // During a search the tab picked is highlighted again, unlike a fresh search, where the
        // index is -1.
        QCOMPARE(model->highlightedTabIndex(), tab);
        if (headerModel) {
            // The header item is a local of this test, so the shared state is emptied and lets go
            // of the model before the item leaves scope.
            DesktopHeaderBarState::instance().clearSearchText();
            DesktopHeaderBarState::instance().setDesktopHeaderBarModel(nullptr);
        }
        discoverScreenSettle();
        CHECK_NO_QML_MESSAGES(*m_harness);
    }

    // Every load asks the platform for its path: a path it names anew for the
    // same tab is what the next page and the next visit of the tab use.
    void eachLoadLooksItsPathUp()
    {
        DiscoverScreenWidgetState *model = show(1280);
        QTRY_VERIFY(model->listings()->count() == 20 && !state().isLoadingPlayableEntities());
        const int first = m_platform.requestCount(kDiscoverPathLookup);
        // The listings and the playable entities each look up the path, so one visit of a tab
        // costs at least two lookups. That is also why the songs tab is expected to add two more.
        QVERIFY(first >= 2);
        QCOMPARE(m_platform.lastRequest(kDiscoverPlayable).queryValue("path"),
                 m_platform.lastRequest(kDiscoverListings).queryValue("path"));
        model->selectTab(1);
        QTRY_VERIFY(!state().isLoading() && !state().isLoadingPlayableEntities() && model->listings()->count() > 0);
        QVERIFY(m_platform.requestCount(kDiscoverPathLookup) >= first + 2);
        QCOMPARE(m_platform.lastRequest(kDiscoverPathLookup).queryValue("noun"), QStringLiteral("songs"));
        QCOMPARE(m_platform.lastRequest(kDiscoverPlayable).queryValue("path"), QStringLiteral("/discover/songs"));

        // The platform moves the songs: the next page asks and follows.
        m_platform.on("GET", kDiscoverPathLookup,
                      ScriptedReply::json(QJsonObject{{"success", true}, {"path", "/discover/songs-moved/"}}));
        const int before = m_platform.requestCount(kDiscoverPathLookup);
        model->loadMoreData();
        QTRY_VERIFY(m_platform.requestCount(kDiscoverPathLookup) > before);
        // The platform names the path with a trailing slash, but the listings are requested
        // without it.
        QTRY_COMPARE(m_platform.lastRequest(kDiscoverListings).queryValue("path"), QStringLiteral("/discover/songs-moved"));
        QTRY_VERIFY(!state().isLoading() && !state().isLoadingPlayableEntities());
    }

    void singleResultOpensItsSheetByName()
    {
        ManualTimers timers;
        DiscoverScreenWidgetState *model = show(1280);
        QTRY_COMPARE(model->listings()->count(), 20);
        // "Song 07" names one song only: its quick view is asked for by name,
        // and shows nothing while no view has that name.
        model->screenModel()->setSearchText(QStringLiteral("Song 07"));
        model->runSearch(true);
        timers.advance(0);
        QTRY_VERIFY(!state().isLoading() && !state().isLoadingPlayableEntities());
        QCOMPARE(model->listings()->count(), 1);
        // Set once the quick view has been asked for, whether or not a view of that name exists.
        QTRY_VERIFY(state().singleEntityViewAlreadyShown());
        discoverScreenSettle();
        // Holds either way: a sheet is open exactly when the registry knows the view's name, so
        // the test need not change when such a view is added.
        QCOMPARE(m_sheets->openCount() > 0, ViewRegistry::instance().contains(*Utils::singleEntityViewDropupView("song")));
        m_sheets->closeAll();
        QTRY_VERIFY(!state().isSingleEntityViewShowing());
        // Once per result.
        discoverScreenSettle();
        // The listings still hold the one result after closing, and the flag checked above keeps
        // the sheet from coming back.
        QCOMPARE(m_sheets->openCount(), 0);
        CHECK_NO_QML_MESSAGES(*m_harness);
    }

    void filtersSheet_data() { layouts_data(); }

    void filtersSheet()
    {
        QFETCH(int, width);
        DiscoverScreenWidgetState *model = show(width);
        QTRY_COMPARE(model->listings()->count(), 20);
        model->openFiltersDropup();
        QQuickItem *content = m_sheets->waitForSheets(1);
        QVERIFY(content);
        auto *sheet = MediaTestSupport::modelOf<DiscoverFiltersDropupModel>(content);
        QVERIFY(sheet);
        // The sheet opens before its genres and locations have arrived, and the suggestions below
        // are drawn from those lists.
        QTRY_VERIFY(!state().loadingDropupFilters() && !state().topGenresList().isEmpty());
        QCOMPARE(sheet->dropDownValue(), QStringLiteral("Hottest Today"));
        QCOMPARE(sheet->standardFilterTitles().size(), 9);
        QCOMPARE(sheet->topLocations(), QStringList({"Lisbon", "Porto", "Berlin"}));
        // Prefix matches, in list order, case aside.
        QCOMPARE(sheet->searchGenre(QStringLiteral("ro")), QStringList({"Rock"}));
        QCOMPARE(sheet->searchGenre(QStringLiteral("")), QStringList());
        QCOMPARE(sheet->searchLocation(QStringLiteral("p")), QStringList({"Porto"}));

        // A chip selects and puts its name in the field; the same chip clears it.
        sheet->tapGenreChip(QStringLiteral("Jazz"));
        discoverScreenSettle();
        QCOMPARE(sheet->selectedGenre(), QStringLiteral("Jazz"));
        QCOMPARE(sheet->genreController()->text(), QStringLiteral("Jazz"));
        // Read while the sheet is still open: each change is written at once, not on closing. The
        // map's set must stay untouched, since the sheet was opened from the discover screen.
        const std::optional<DiscoverFiltersModel> written = FiltersState::instance().globalDiscoverFiltersModel();
        QVERIFY(written.has_value());
        QCOMPARE(written->genreFilter, std::optional<QString>(QStringLiteral("Jazz")));
        QVERIFY(!FiltersState::instance().mapPageFiltersModel().has_value());
        sheet->tapGenreChip(QStringLiteral("Jazz"));
        discoverScreenSettle();
        QCOMPARE(sheet->selectedGenre(), QString());
        QCOMPARE(sheet->genreController()->text(), QString());
        sheet->setSelectedLocation(QStringLiteral("Porto"));
        sheet->setSelectedStandardFilter(QStringLiteral("Newest"));
        // A title that matches no preset is ignored and leaves the earlier choice in place.
        sheet->setSelectedStandardFilter(QStringLiteral("No such preset"));
        discoverScreenSettle();
        QCOMPARE(sheet->selectedStandardFilter().toObject().value("title").toString(), QStringLiteral("Newest"));
        CHECK_NO_QML_MESSAGES(*m_harness);

        // Closing reloads with the set written.
        const int lookups = m_platform.requestCount(kDiscoverPathLookup);
        m_sheets->closeAll();
        // The count was taken just before closing, so the rise can come only from the reload that
        // closing sets off.
        QTRY_VERIFY(m_platform.requestCount(kDiscoverPathLookup) > lookups);
        QTRY_VERIFY(!state().isLoading());
        // The filters travel in two requests: the location is part of the path lookup, while the
        // preset becomes the ranking of the listings request.
        QCOMPARE(m_platform.lastRequest(kDiscoverPathLookup).queryValue("location"), QStringLiteral("Porto"));
        QCOMPARE(m_platform.lastRequest(kDiscoverListings).queryValue("ranking"), QStringLiteral("newest"));
        QCOMPARE(model->pageSubTitle(), QStringLiteral("Porto"));
        QCOMPARE(model->timeRankingTitle(), QStringLiteral("Newest"));

        // Opened and closed without a change: nothing is loaded again.
        model->openFiltersDropup();
        QVERIFY(m_sheets->waitForSheets(1));
        discoverScreenSettle();
        // Counted after the sheet is open and settled, so that only a request caused by closing
        // could change it.
        const int before = m_platform.requestCount(kDiscoverPathLookup);
        m_sheets->closeAll();
        discoverScreenSettle();
        QCOMPARE(m_platform.requestCount(kDiscoverPathLookup), before);
        CHECK_NO_QML_MESSAGES(*m_harness);
    }

    void filtersSheetForTheMapWritesTheMapsSet()
    {
        // No page is shown here: the sheet is opened by name with its set passed in as a property,
        // and the flag forMapPage decides which set it writes.
        layout(1280);
        const QVariantMap props{{"filtersModel", QVariant::fromValue(DiscoverFiltersModel{.subNoun = QStringLiteral("bands")})},
                                {"forMapPage", true}};
        QQuickItem *content = m_sheets->open(DropupWidget::named(QStringLiteral("DiscoverFiltersDropupWidget"), props));
        auto *sheet = MediaTestSupport::modelOf<DiscoverFiltersDropupModel>(content);
        QVERIFY(sheet);
        // No preset: none is written back either.
        sheet->setEnforceHasMusic(false);
        discoverScreenSettle();
        const std::optional<DiscoverFiltersModel> map = FiltersState::instance().mapPageFiltersModel();
        QVERIFY(map.has_value());
        const DiscoverFiltersModel set = *map;
        QVERIFY(!set.enforceHasMusic);
        QCOMPARE(set.subNoun, std::optional<QString>(QStringLiteral("bands")));
        QVERIFY(!FiltersState::instance().globalDiscoverFiltersModel().has_value());
        // One sub-noun or none: no "Other filters".
        FiltersState::instance().setDiscoverSubNounsList(QJsonArray{QJsonObject{{"name", "bands"}, {"count", 3}}});
        // The sheet is already open when the list changes, so the answer has to follow the state:
        // one sub-noun hides the section, two bring it up.
        QVERIFY(!sheet->showOtherFilters());
        FiltersState::instance().setDiscoverSubNounsList(
            QJsonArray{QJsonObject{{"name", "bands"}, {"count", 3}}, QJsonObject{{"name", "venues"}, {"count", 1}}});
        QVERIFY(sheet->showOtherFilters());
        discoverScreenSettle();
        CHECK_NO_QML_MESSAGES(*m_harness);
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so its moc output is
// included below, after the class is complete.
ONDRIX_TEST_MAIN(DiscoverScreenTest)
#include "tst_discover_screen.moc"
