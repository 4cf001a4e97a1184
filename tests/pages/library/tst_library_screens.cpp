// The library views offscreen against the local platform, in both layouts
// and without a QML warning: the own library (header, tabs, grid and list
// over one incremental model, paging on scroll, the empty state), another
// profile's library (its app bar), the set-up again when the screen's route
// comes back, and the profile playlists page with its paging.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "support/library_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include "common/actions/library/library_actions.h"
#include "common/caching/offline_listings_caching_actions.h"
#include "components/shared/music/listings_model.h"
#include "main/ondrix_app.h"
#include "pages/library/library_screen_model.h"
#include "pages/library/profile_playlists_screen/profile_playlists_screen_model.h"
#include "pages/shared/library_screen_content/library_screen_content_model.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QtTest>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;
using testsupport::findItem;

namespace {

// Three rounds are run because each step can queue work for the next: a frame callback may post an
// event, and its handler may call deleteLater. The explicit DeferredDelete send is needed because
// processEvents outside a running event loop leaves those deletions pending. Nothing here waits
// for time to pass, so anything that depends on a platform reply still needs a QTRY_ check.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The platform and the toast recorder live for the whole run, while the router and the QML harness
// are rebuilt for every test and data row. Window metrics, library state and the listings cache
// are process-wide singletons, so a new test must start from init() and leave nothing running when
// cleanup() ends.
class LibraryScreensTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    LibraryPlatform m_library;
    std::unique_ptr<ToastRecorder> m_toasts;
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;
    std::unique_ptr<QmlHarness> m_harness;

    // A page area of `columns` by 4 cards in the layout of `width`.
    void layout(int width, int columns)
    {
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        // The two widths used by the tests fall on either side of this limit: 1280 is large, 800
        // is narrow.
        const bool large = width >= 1080;
        const double card = large ? 160 : 110;
        // Five columns at width 1280 give 5 * 160 + 47 = 847, and at width 800 they give 5 * 110 +
        // 39 = 589.
        WindowMetrics::instance().setPageContainerWidth(columns * card + (large ? 47 : 39));
        // The area is exactly four cards high, so the page size the tests expect is columns * 4:
        // 20 for the default five columns and 12 for three.
        WindowMetrics::instance().setPageContainerHeight(4 * card);
        settle();
    }

    // Takes only the root object of the QML, since the imports are put in front of it here. The
    // metrics are set before the item is created, because a page sends its first request on
    // creation and takes its page size from them. Callers check the result for null.
    QQuickItem *show(const QByteArray &qml, int width, int columns = 5)
    {
        layout(width, columns);
        QQuickItem *item = m_harness->createInWindow("import QtQuick\nimport Ondrix.Components\nimport Ondrix.Pages.Library\nimport Ondrix.Pages.Shared\n" + qml, QSize(width, 800));
        settle();
        return item;
    }

    void scrollToEnd(QQuickItem *view)
    {
        // The furthest scroll position is the content height less the view height, shifted by
        // originY because a view's content need not start at 0. Content of 1000 in a view of 440
        // with origin 0 scrolls to 560. The clamp keeps content shorter than the view at 0.
        const double height = view->property("contentHeight").toDouble() - view->height();
        view->setProperty("contentY", std::max(0.0, height + view->property("originY").toDouble()));
        settle();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<ToastRecorder>();
        OndrixApp::installViews();
    }

    // Runs before each data row as well as each test. The catalogue is reset before it is
    // installed, so a test may change it freely, and the toasts are cleared last so that nothing
    // raised by the set-up is counted.
    void init()
    {
        resetSession(m_platform);
        m_library.reset();
        m_library.install(m_platform);
        signInAs(LibraryPlatform::kLena);
        resetLibraryState();
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        m_router->router()->goNamed("BottomNavLibraryScreen");
        m_harness = std::make_unique<QmlHarness>();
        m_toasts->clear();
    }

    // The harness goes first, so the QML items are gone before the router they navigate with.
    // Settling then runs their deferred deletions, and the wait for the cache keeps a late write
    // of this test out of the next one.
    void cleanup()
    {
        m_harness.reset();
        settle();
        QTRY_VERIFY(OfflineListingsCachingActions::instance().isIdle());
        m_router.reset();
    }

    // One row for each side of the limit in layout(). The other two-layout tests call this
    // function for their own rows.
    void ownLibrary_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("large") << 1280;
        QTest::newRow("narrow") << 800;
    }

    void ownLibrary()
    {
        QFETCH(int, width);
        QQuickItem *page = show("LibraryScreenContentWidget { pageName: \"BottomNavLibraryScreen\" }", width);
        QVERIFY(page);
        auto *model = page->property("model").value<LibraryScreenContentModel *>();
        QVERIFY(model);
        // The first page holds five columns by four rows, 20 of the 25 playlists in the catalogue.
        QTRY_COMPARE(model->listings()->count(), 20);
        QVERIFY(model->showHeaderRow());
        QVERIFY(!model->showAppBar());
        QTRY_VERIFY(model->showTabRow());
        QCOMPARE(model->libraryTabs().first(), QStringLiteral("saved_playlists"));
        QVERIFY(model->libraryTabs().contains("owned_collectibles"));
        QCOMPARE(model->libraryTabTitles().first(), QStringLiteral("Playlists"));
        QTRY_VERIFY(model->showPlayAll());

        // Grid first; the cards are made as they come into view, not all at once.
        QQuickItem *grid = findItem(page, "libraryGridView");
        QVERIFY(grid);
        // The view's count is the number of model rows, not of cards created, so it can match the
        // model while most cards do not exist yet.
        QTRY_VERIFY(grid->property("count").toInt() == model->listings()->count());

        // Scrolling to the end asks for the next page.
        // The grid may already have asked while its last row came into view.
        const auto askedAt = [this](const QString &offset) {
            // Searches the whole request log on each call, so the lambda can be polled and also
            // finds a request sent before the scroll.
            for (const RecordedRequest &r : m_platform.requests(kPlaylists))
                if (r.queryValue("offset") == offset)
                    return true;
            return false;
        };
        // Leaves out an early request for the second page, so the limit below is the same in both
        // cases: with one request sent this is 1, and with offset 20 also sent it is 2 - 1 = 1.
        // The limit is then 3, for the first page, the second and one empty page.
        const int pagesBefore = askedAt(QStringLiteral("20")) ? m_platform.requestCount(kPlaylists) - 1
                                                              : m_platform.requestCount(kPlaylists);
        scrollToEnd(grid);
        QTRY_VERIFY(askedAt(QStringLiteral("20")));
        QTRY_COMPARE(model->listings()->count(), 25);
        // Still at the end, the view may ask once more: the empty page ends the paging.
        QTRY_VERIFY(!LibraryState::instance().isLoading());
        // Gives a view that is still at its end the chance to ask again before the requests are
        // counted.
        settle();
        QVERIFY(m_platform.requestCount(kPlaylists) <= pagesBefore + 2);
        // Counted again after the possible third request, because an empty page must neither add
        // rows nor clear them.
        QCOMPARE(model->listings()->count(), 25);

        // The list form over the same model.
        model->toggleListingsViewStyle();
        settle();
        QQuickItem *list = findItem(page, "libraryListView");
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 25);
        // A title inside the list shows that at least one tile was really created, which the row
        // count alone does not.
        QVERIFY(findItem(list, "tileTitle"));
        // Switching back brings both directions of the change under the message check.
        model->toggleListingsViewStyle();
        settle();
        CHECK_NO_MESSAGES(*m_harness);
    }

    void tabsAndSwipes()
    {
        QQuickItem *page = show("LibraryScreenContentWidget { pageName: \"BottomNavLibraryScreen\" }", 800);
        auto *model = page->property("model").value<LibraryScreenContentModel *>();
        // Both conditions matter: the swipe needs a neighbouring tab, and the zero count checked
        // after it proves something only if there were rows before.
        QTRY_VERIFY(model->showTabRow() && model->listings()->count() > 0);
        // A swipe to the left selects the next tab.
        model->horizontalSwipeEnded(-500);
        QCOMPARE(model->selectedSection(), model->libraryTabs().at(1));
        // The old rows are dropped within the swipe call itself, before any event is processed, so
        // rows of one section never stand under the tab of another.
        QCOMPARE(LibraryState::instance().listingsCount(), 0);
        QTRY_VERIFY(model->listings()->count() > 0);
        // Sections after the first are asked for at their own endpoint, with the tab's name as the
        // section. The request is read only after rows have arrived, so it is known to have been
        // sent.
        QCOMPARE(m_platform.lastRequest(kSection).queryValue("section"), model->libraryTabs().at(1));
        // From the first tab a swipe to the right opens discover on a narrow window.
        model->horizontalSwipeEnded(500);
        // The first swipe to the right only goes back from tab 1 to tab 0. The second finds no tab
        // further left and changes the router's branch instead.
        QCOMPARE(model->selectedSection(), model->libraryTabs().at(0));
        model->horizontalSwipeEnded(500);
        QCOMPARE(m_router->router()->currentBranchIndex(), 1);
        CHECK_NO_MESSAGES(*m_harness);
    }

    void anEmptySectionSaysSo()
    {
        // Changed before the page is created, because the page loads at once. The reset in init()
        // restores the rows for the next test.
        m_library.catalogue().libraries[LibraryPlatform::kLenaKeyword]["saved_playlists"] = QJsonArray();
        QQuickItem *page = show("LibraryScreenContentWidget { pageName: \"BottomNavLibraryScreen\" }", 1280);
        auto *model = page->property("model").value<LibraryScreenContentModel *>();
        QTRY_VERIFY(model->showTabRow());
        QTRY_VERIFY(model->showEmptyState());
        QCOMPARE(model->emptyText(), QStringLiteral("No saved playlists"));
        QQuickItem *empty = findItem(page, "libraryEmptyState");
        QVERIFY(empty && empty->isVisible());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void anotherProfilesLibrary_data() { ownLibrary_data(); }

    void anotherProfilesLibrary()
    {
        QFETCH(int, width);
        // The parentheses make QML read the braces as an object literal and not as a block of
        // statements.
        QQuickItem *page = show("ProfileLibraryScreenWidget { profileJSON: ({ title: \"Omar Artist\", entity: "
                                "{ type: \"profile\", keyword: \"omar-artist\" } }) }",
                                width);
        QVERIFY(page);
        // This page wraps the shared content widget, so the listings model sits on its content
        // item, one level deeper than in ownLibrary().
        auto *content = page->property("content").value<QQuickItem *>();
        QVERIFY(content);
        auto *model = content->property("model").value<LibraryScreenContentModel *>();
        // Albums is the second of the three tabs checked below, so the selected section need not
        // be the first tab.
        QTRY_COMPARE(model->selectedSection(), QStringLiteral("albums"));
        QVERIFY(model->showAppBar());
        QVERIFY(!model->showHeaderRow());
        QCOMPARE(model->appBarSubtitle(), QStringLiteral("Omar Artist"));
        QTRY_COMPARE(model->listings()->count(), 5);
        QVERIFY(!model->libraryTabs().contains("saved_playlists"));
        QCOMPARE(model->libraryTabs(), QStringList({"artists", "albums", "songs"}));
        CHECK_NO_MESSAGES(*m_harness);
    }

    void theBranchScreenSetsUpAgainWhenItsRouteComesBack()
    {
        QQuickItem *screen = show("BottomNavLibraryScreenWidget {}", 1280);
        auto *model = screen->property("model").value<LibraryScreenModel *>();
        QVERIFY(model);
        QQuickItem *first = screen->property("content").value<QQuickItem *>();
        QVERIFY(first);
        QTRY_VERIFY(LibraryState::instance().listingsCount() > 0);
        // Another page over the library, then back to it.
        m_router->router()->pushNamed("ProfileScreen", {{"profileKeyword", "omar-artist"}});
        // Covering the screen leaves its content alone; the rebuild starts when the route comes
        // back.
        QCOMPARE(screen->property("content").value<QQuickItem *>(), first);
        m_router->router()->pop();
        // Checked straight after the pop, since the frames run by settle() may already finish the
        // rebuild.
        QVERIFY(model->isRebuildingContent());
        settle();
        QTRY_VERIFY(!model->isRebuildingContent());
        QQuickItem *second = screen->property("content").value<QQuickItem *>();
        // The first item may be deleted by now, so its pointer is only compared and never
        // followed.
        QVERIFY(second && second != first);
        // The own library is loaded for this window: nothing is asked again.
        const int tabs = m_platform.requestCount(kTabs);
        settle();
        QCOMPARE(m_platform.requestCount(kTabs), tabs);
        QTRY_VERIFY(second->property("model").value<LibraryScreenContentModel *>()->listings()->count() > 0);
        CHECK_NO_MESSAGES(*m_harness);
    }

    void playlistPage_data() { ownLibrary_data(); }

    void playlistPage()
    {
        QFETCH(int, width);
        const QJsonObject record = m_library.catalogue().playlistListing(601, LibraryPlatform::kLenaKeyword);
        // Set before show(), because the page's binding reads the record on creation. The variant
        // map reaches QML as a plain JavaScript object.
        m_harness->engine().rootContext()->setContextProperty("playlistRecord", record.toVariantMap());
        QQuickItem *page = show("PlaylistViewScreenWidget { playlistId: 601; playlistJSON: playlistRecord }", width);
        QVERIFY(page);
        QQuickItem *list = findItem(page, "playlistSongList");
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 5);
        QTRY_VERIFY(findItem(page, "songTitle"));
        QVERIFY(findItem(page, "deletePlaylistButton")->isVisible());
        QVERIFY(findItem(page, "changeCoverButton")->isVisible());
        // The bar's own actions and the header read the page's model too.
        QTRY_VERIFY(findItem(page, "editNameLink") && findItem(page, "editNameLink")->isVisible());
        QVERIFY(findItem(page, "privacyLock")->isVisible());
        QTRY_VERIFY(findItem(page, "playlistActions")->isVisible());
        QVERIFY(!findItem(page, "playlistCountText")->property("text").toString().isEmpty());
        // The bar, the header and the list share one model. A part that made its own would show up
        // here as a second details request.
        QTRY_COMPARE(m_platform.requestCount(kPlaylistDetails), 1);
        settle();
        CHECK_NO_MESSAGES(*m_harness);
    }

    void cardsAndTilesWithBadges_data() { ownLibrary_data(); }

    void cardsAndTilesWithBadges()
    {
        QFETCH(int, width);
        // Song 1003 is a collectible; 1007 is promoted; 1009 a free download.
        const QJsonObject a = m_library.catalogue().songListing(1003, LibraryPlatform::kLenaKeyword);
        const QJsonObject b = m_library.catalogue().songListing(1009, LibraryPlatform::kLenaKeyword);
        m_harness->engine().rootContext()->setContextProperty("collectibleSong", a.toVariantMap());
        m_harness->engine().rootContext()->setContextProperty("freeSong", b.toVariantMap());
        // The tile and the song row get explicit widths because a Column places its children but
        // does not size them.
        QQuickItem *root = show("Column { width: 400; ListingCardWidget { listingJSON: collectibleSong }"
                                " ListingTileWidget { width: 400; listingJSON: freeSong }"
                                " SongItemWidget { width: 400; song: freeSong; contextType: \"playlist\" } }",
                                width);
        QVERIFY(root);
        QQuickItem *collectible = findItem(root, "collectibleBadge");
        QVERIFY(collectible);
        QTRY_VERIFY(collectible->isVisible());
        QQuickItem *stream = findItem(root, "songFreeLabel");
        QVERIFY(stream && stream->isVisible());
        QCOMPARE(stream->property("text").toString(), QStringLiteral("Free"));
        settle();
        CHECK_NO_MESSAGES(*m_harness);
    }

    void profilePlaylistsPageBy12_data() { ownLibrary_data(); }

    void profilePlaylistsPageBy12()
    {
        QFETCH(int, width);
        // Three cards across and four down: pages of 12.
        QQuickItem *page = show("ProfilePlaylistsScreenWidget { profileJSON: ({ title: \"Omar Artist\", entity: "
                                "{ type: \"profile\", keyword: \"omar-artist\" } }) }",
                                width, 3);
        auto *model = page->property("model").value<ProfilePlaylistsScreenModel *>();
        QVERIFY(model);
        QTRY_COMPARE(model->listings()->count(), 12);
        QCOMPARE(m_platform.lastRequest(kPlaylists).queryValue("count"), QStringLiteral("12"));
        // The catalogue gives 31 playlists here: two full pages of 12 make 24, and the third
        // brings the last 7. Each round waits for its load to end, so the calls cannot overlap and
        // the offsets follow one another.
        for (int expected : {24, 31}) {
            model->loadMoreData();
            QTRY_VERIFY(!model->isLoading());
            QTRY_COMPARE(model->listings()->count(), expected);
        }
        QCOMPARE(queryValues(m_platform, kPlaylists, "offset"), QStringList({"0", "12", "24"}));
        // A short page is not the end: the empty page at 36 is.
        model->loadMoreData();
        QTRY_VERIFY(!model->isLoading());
        // The offset moves on by whole pages, not by rows received: after 31 rows the next request
        // is for 36.
        QCOMPARE(queryValues(m_platform, kPlaylists, "offset"), QStringList({"0", "12", "24", "36"}));
        QCOMPARE(model->listings()->count(), 31);
        // The empty page has ended the paging, so this call starts no load, and the request count
        // below stays at four.
        model->loadMoreData();
        QVERIFY(!model->isLoading());
        settle();
        QCOMPARE(m_platform.requestCount(kPlaylists), 4);
        // Only public playlists of another profile.
        QVERIFY(!titles(model->listings()->items()).contains("Omar's drafts"));
        CHECK_NO_MESSAGES(*m_harness);
    }
};

ONDRIX_TEST_MAIN(LibraryScreensTest)
#include "tst_library_screens.moc"
