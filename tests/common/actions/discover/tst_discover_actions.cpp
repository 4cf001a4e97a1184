// The discover loads against the local platform: the requests each case
// builds (tab, preset, location, genre, instrument, sub-noun, search, link,
// playlists, favorites feed), replies dropped when a newer request or another
// tab took over, paging on past an empty page, the preference caches
// (only replies that carry their list, each under its own request), the
// suggestion lists, the sub-noun counts, the loader cleared on every way out,
// the 1200 ms debounce of the search on a manual clock, and the reset at logout.

#include "support/test_registry.h"
#include "common/notifiers/filters_state.h"
#include "support/discover_test_support.h"
#include "support/client_replies.h"

#include "common/actions/discover/discover_actions.h"
#include "common/caching/offline_listings_caching_actions.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/notifiers/discover_screen_model.h"
#include "common/notifiers/discover_state.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/session_utils.h"

#include "common/services/endpoints.h"
#include "common/services/session_timings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QtTest>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;
using namespace DiscoverTestSupport;

namespace {

// Returns the parameter names in the order they were recorded, a repeated name as often as it was
// sent. It leaves nothing out, so a case can check with it that is_mobile_app was sent, which
// discoverTestQuery hides.
QStringList discoverTestQueryKeys(const RecordedRequest &r)
{
    QStringList keys;
    for (const auto &pair : r.query)
        keys.append(pair.first);
    return keys;
}

// Joins the recorded pairs as name=value with "&", in the order they were sent and without
// percent-encoding, so a search reads "q=song 1" with its space. The expected strings below
// therefore pin three things at once: which parameters go out, their values and their order. The
// is_mobile_app pair is left out to keep those strings short; a new parameter sent with every
// request would have to be added to them or skipped here.
QString discoverTestQuery(const RecordedRequest &r)
{
    QStringList parts;
    for (const auto &pair : r.query)
        if (pair.first != QLatin1String("is_mobile_app"))
            parts.append(pair.first + QLatin1Char('=') + pair.second);
    return parts.join(QLatin1Char('&'));
}

} // namespace

// QtTest runs each private slot as a case, with init() before and cleanup() after it, and a slot
// ending in _data supplies the rows for the slot of the same name. DiscoverState, DiscoverActions,
// FiltersState and AppState are singletons that outlive a case, so whatever a case changes in them
// has to be put back by init() or cleanup(). Helpers that must not run as cases stay above the
// slots section.
class DiscoverActionsTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    DiscoverPlatform m_discover;
    std::unique_ptr<ToastRecorder> m_toasts;
    QObject m_screen; // stands for a mounted discover screen
    FixedConnectivity m_connectivity;
    // Made anew for each case. The state and the loads get it as a raw pointer, so it may be
    // destroyed only when no load is running any more; cleanup() keeps that order.
    std::unique_ptr<DiscoverScreenModel> m_model;

    DiscoverState &state() { return DiscoverState::instance(); }
    DiscoverActions &actions() { return DiscoverActions::instance(); }

    // Switches the tab and starts an empty list for it, the pair that belongs to a real change of
    // tab. Filters and search text are left as they stand. A case that wants the tab changed
    // without a new list calls setSelectedTab directly, as one row of staleReplies does.
    void selectTab(const QString &pathValue)
    {
        state().setSelectedTab(discoverTab(pathValue));
        state().startNewList();
    }

    // Starts the two loads of one change, as the screen does, and waits for both.
    void load(bool fromCache = false, bool store = false)
    {
        // Neither call moves the paging: they ask for the page the state stands on, so a case that
        // wants the next one calls advancePage() first. The wait below relies on both loading
        // flags being up once these calls return, and on every way out of a load lowering them. If
        // it times out, QTRY_VERIFY returns from this helper only, and the calling case goes on to
        // its next line with the failure recorded.
        actions().getDiscoverListingsData(m_model.get(), fromCache, true, store);
        actions().getPlayableDiscoverSongs(m_model.get(), fromCache, store);
        QTRY_VERIFY(!state().isLoading() && !state().isLoadingPlayableEntities());
    }

    void setFilters(DiscoverFiltersModel filters) { state().setLocalDiscoverFiltersModel(filters); }

    // Does two things: it puts the default filters into the state and returns a copy of them.
    // Changing the copy has no effect until it is passed to setFilters(). The optional is
    // dereferenced unchecked, which holds only because the line before has just filled it.
    DiscoverFiltersModel defaults()
    {
        actions().setDefaultFilters(false);
        return *state().localDiscoverFiltersModel();
    }

    // Looks a preset up by its exact title. An unknown title gives an empty object rather than a
    // failure, so a misspelt one shows up only later, as ranking parameters missing from a
    // request.
    static QJsonObject preset(const QString &title)
    {
        for (const QJsonValue &f : DiscoverConstants::dropDownFilters())
            if (f.toObject().value("title").toString() == title)
                return f.toObject();
        return {};
    }

    // Holds every reply to `path` until released.
    void holdReplies(const QString &path)
    {
        // The path is captured by value because the shape is called long after this function has
        // returned. A later setShape({}) only stops further replies from being held; those already
        // held stay so until releaseHeld(). The cases build on that: they hold one reply, lift the
        // shape, and let a second request be answered first.
        m_discover.setShape([path](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == path)
                reply.held();
            return reply;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<ToastRecorder>();
        AppState::instance().setConnectionCheckerInstance(&m_connectivity);
    }

    // AppState keeps the plain pointer to m_connectivity that initTestCase() gave it. The member
    // goes away with the test object while the singleton lives on, so the pointer is taken back
    // here.
    void cleanupTestCase() { AppState::instance().setConnectionCheckerInstance(nullptr); }

    void init()
    {
        // The offline cases switch this off and do not switch it back on, so it is restored before
        // the session is set up again.
        m_connectivity.online = true;
        resetSession(m_platform);
        m_discover.reset();
        m_discover.install(m_platform);
        signInAs(LibraryPlatform::kLena);
        resetDiscoverState();
        m_model = std::make_unique<DiscoverScreenModel>();
        m_model->ensureSearchTextController();
        state().setDiscoverScreenModel(m_model.get());
        // With a build context set, a failed load shows a toast. failedPathLookupClearsTheLoaders
        // takes the context away to check the silent way; this line brings it back for the next
        // case.
        state().setBuildContext(&m_screen);
        // This page size is the count=20 in the expected queries and the step between the offsets
        // 0, 20, 40 and so on. Changing it means changing those strings and the listing counts
        // with them.
        state().setDefaultListingsCount(20);
        actions().setDefaultFilters(false);
        // Comes last, so that a toast raised by the set-up above is not counted in the case.
        m_toasts->clear();
    }

    void cleanup()
    {
        // Held replies go first: a request whose reply is still kept back would leave the client
        // busy, and the wait for idle below could not succeed. Only after that wait is the state
        // reset and the model destroyed, since a running load still has the model's raw pointer.
        m_platform.releaseHeld();
        QTRY_VERIFY(OfflineListingsCachingActions::instance().isIdle());
        // A stale load still running would ask for its page in the next case.
        QVERIFY(waitForClientIdle());
        resetDiscoverState();
        m_model.reset();
    }

    void requestsOfEachCase_data()
    {
        // An empty string in the filter columns means the filter is not set at all. The lookup
        // column is the query expected of both path lookups, the listing column the one expected
        // of the listings request and of the playable request alike; both are written the way
        // discoverTestQuery prints them.
        QTest::addColumn<QString>("tabPath");
        QTest::addColumn<QString>("presetTitle");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("subNoun");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("fromTab");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subTitle");

        // The preset "Hottest Today" gives ranking and time; the tab gives the noun of the lookup
        // and, through it, the path. The paging pair comes last in each row.
        QTest::newRow("artists, hottest today")
            << "artists" << "Hottest Today" << "" << "" << "" << "" << "" << true << "noun=artists"
            << "enforce_has_music=true&ranking=hottest&time=today&path=/discover/artists&count=20&offset=0" << "Artists"
            << "";
        // "Newest" has a ranking but no time. The lookup carries the names as chosen, Porto and
        // Piano, while the path holds them in lower case; the subtitle joins the chosen spellings
        // with a middle dot.
        QTest::newRow("songs, newest, location and instrument")
            << "songs" << "Newest" << "Porto" << "" << "Piano" << "" << "" << true
            << "noun=songs&location=Porto&instrument=Piano"
            << "enforce_has_music=true&ranking=newest&path=/discover/songs/location/porto/instrument/piano&count=20&offset=0"
            << "Songs" << "Porto · Piano";
        QTest::newRow("albums, free, genre")
            << "albums" << "Free" << "" << "Jazz" << "" << "" << "" << true << "noun=albums&genre=Jazz"
            << "enforce_has_music=true&has_free_songs=true&path=/discover/albums/genre/jazz&count=20&offset=0" << "Albums"
            << "Jazz";
        // A preset, a location and a genre are all set, yet the lookup asks for the noun alone and
        // the listing query is down to path and paging, without even enforce_has_music. The
        // subtitle still names the two filters.
        QTest::newRow("collectible drops: no filters, no parameters")
            << "drops" << "Collectibles" << "Porto" << "Jazz" << "" << "" << "" << true << "noun=drops"
            << "path=/discover/drops&count=20&offset=0" << "Collectible Drops" << "Porto · Jazz";
        QTest::newRow("videos, promoted")
            << "videos" << "Promoted" << "" << "" << "" << "" << "" << true << "noun=videos"
            << "enforce_has_music=true&has_promoted_songs=true&path=/discover/videos&count=20&offset=0" << "Videos" << "";
        // The sub-noun takes the place of the tab's own noun throughout: the lookup asks for
        // bands, the path begins with /discover/bands and the title is "Bands", although the
        // artists tab is selected.
        QTest::newRow("sub-noun on the artists tab")
            << "artists" << "Hottest This Week" << "Berlin" << "" << "" << "bands" << "" << true
            << "noun=bands&location=Berlin"
            << "enforce_has_music=true&ranking=hottest&time=week&path=/discover/bands/location/berlin&count=20&offset=0"
            << "Bands" << "Berlin";
        // With requestInitiatedFromSelectingTab false the songs tab gives way to the nouns of all
        // kinds, joined by hyphens. The location is dropped from lookup, path and subtitle, and
        // enforce_has_music turns false.
        QTest::newRow("typed search searches every kind")
            << "songs" << "Hottest Today" << "Porto" << "" << "" << "" << "song 1" << false
            << "noun=artists-albums-songs-videos-drops"
            << "enforce_has_music=false&ranking=hottest&time=today&q=song 1&path=/discover/artists-albums-songs-videos-drops&count=20&offset=0"
            << "Search Results · All" << "";
        // The same standing search with the flag true keeps to the noun of the picked tab, so only
        // albums are looked up. The q parameter and enforce_has_music=false stay, as they follow
        // from the search text and not from the flag.
        QTest::newRow("search standing when a tab is picked")
            << "albums" << "Hottest Today" << "" << "" << "" << "" << "album" << true << "noun=albums"
            << "enforce_has_music=false&ranking=hottest&time=today&q=album&path=/discover/albums&count=20&offset=0"
            << "Search Results · Albums" << "";
    }

    void requestsOfEachCase()
    {
        QFETCH(QString, tabPath);
        QFETCH(QString, presetTitle);
        QFETCH(QString, location);
        QFETCH(QString, genre);
        QFETCH(QString, instrument);
        QFETCH(QString, subNoun);
        QFETCH(QString, search);
        QFETCH(bool, fromTab);
        QFETCH(QString, lookup);
        QFETCH(QString, listing);
        QFETCH(QString, title);
        QFETCH(QString, subTitle);

        selectTab(tabPath);
        DiscoverFiltersModel filters{.standardFilter = preset(presetTitle), .requestInitiatedFromSelectingTab = fromTab};
        // The filter fields are optionals. They are assigned only for a non-empty column, because
        // a field holding an empty string is not the same as one that was never set.
        if (!location.isEmpty())
            filters.locationFilter = location;
        if (!genre.isEmpty())
            filters.genreFilter = genre;
        if (!instrument.isEmpty())
            filters.instrumentFilter = instrument;
        if (!subNoun.isEmpty())
            filters.subNoun = subNoun;
        setFilters(filters);
        // The text is padded with two spaces in front and one behind, while the rows expect
        // "q=song 1". The comparison thus also checks that the search text is trimmed before it is
        // sent.
        m_model->setSearchText(search.isEmpty() ? QString() : QStringLiteral("  ") + search + QStringLiteral(" "));
        load();

        QCOMPARE(m_platform.requestCount(kDiscoverListings), 1);
        QCOMPARE(m_platform.requestCount(kDiscoverPlayable), 1);
        // Each of the two loads of one change looks its path up itself.
        QCOMPARE(m_platform.requestCount(kDiscoverPathLookup), 2);
        for (const RecordedRequest &asked : m_platform.requests(kDiscoverPathLookup))
            QCOMPARE(discoverTestQuery(asked), lookup);
        // Whole strings are compared, so an extra parameter fails the row just as a missing or
        // changed one does.
        QCOMPARE(discoverTestQuery(m_platform.lastRequest(kDiscoverListings)), listing);
        QCOMPARE(discoverTestQuery(m_platform.lastRequest(kDiscoverPlayable)), listing);
        QVERIFY(discoverTestQueryKeys(m_platform.lastRequest(kDiscoverListings)).contains("is_mobile_app"));
        QCOMPARE(state().pageTitle(), title);
        QCOMPARE(state().pageSubTitle(), subTitle);
        // The ranking title goes with the filter button.
        QCOMPARE(state().timeRankingTitle(),
                 search.isEmpty() && state().showFilterButton() ? presetTitle : QString());
        QCOMPARE(state().isShowingSearchResults(), !search.isEmpty());
        QVERIFY(state().latestRequestKey().has_value());
        // The request key decides whether a reply may still be shown, and it has a different form
        // for each source. Here it begins with the JSON of the path lookup; playlists use their
        // endpoint followed by the paging as JSON, and an album link uses its bare path.
        // playlistsFavoritesAndLinks checks the other two.
        QVERIFY(state().latestRequestKey()->startsWith(QStringLiteral("{\"noun\":")));
        // The playable list goes with the listings on show.
        QVERIFY(state().playableEntitiesCount() <= state().listingsCount());
    }

    void playlistsFavoritesAndLinks()
    {
        selectTab("playlists_tab");
        load();
        QCOMPARE(state().pageTitle(), QStringLiteral("Playlists"));
        QCOMPARE(discoverTestQuery(m_platform.lastRequest(kDiscoverPopularPlaylists)), QStringLiteral("count=20&offset=0"));
        QCOMPARE(discoverTestQuery(m_platform.lastRequest(kDiscoverPlayablePlaylists)), QStringLiteral("count=20&offset=0"));
        QCOMPARE(m_platform.requestCount(kDiscoverPathLookup), 0);
        QVERIFY(state().listingsCount() > 0);
        // The key contains count and offset, so two pages of the playlists do not share one.
        QCOMPARE(*state().latestRequestKey(),
                 DiscoverEndpoints::getPopularPlaylists() + QStringLiteral("{\"count\":20,\"offset\":0}"));

        // The favorites feed has no playable songs: nothing is asked for them.
        m_platform.clearRequests();
        selectTab("favorites_feed_tab");
        // load() waits for both loading flags, so this also checks that the playable flag comes
        // down, or never goes up, on a tab where no request for songs is made.
        load();
        QCOMPARE(m_platform.requestCount(kDiscoverFavoritesFeed), 1);
        QCOMPARE(m_platform.requestCount(kDiscoverPlayable) + m_platform.requestCount(kDiscoverPlayablePlaylists), 0);
        QCOMPARE(state().playableEntitiesCount(), 0);
        QCOMPARE(state().listingsCount(), 20);
        QCOMPARE(state().pageTitle(), QStringLiteral("Favorites Feed"));

        // A link to an album: its path only, titled "Album".
        m_platform.clearRequests();
        selectTab("artists");
        // Starts from the default filters on purpose: they carry a preset, and the expected query
        // shows that a link sends none of its ranking, and no count or offset either. Owner, type
        // and keyword form the path, here /@omar-artist/album/album-1.
        DiscoverFiltersModel link = defaults();
        link.appLinkingEntityKeywordToLoad = QStringLiteral("album-1");
        link.appLinkingEntityTypeForLoadedKeyword = QStringLiteral("album");
        link.appLinkingEntityOwnerProfileKeyword = LibraryPlatform::kOmarKeyword;
        link.hasAppLinkingSongOrAlbumFilters = true;
        setFilters(link);
        load();
        QCOMPARE(discoverTestQuery(m_platform.lastRequest(kDiscoverListings)),
                 QStringLiteral("path=/@omar-artist/album/album-1"));
        QCOMPARE(discoverTestQuery(m_platform.lastRequest(kDiscoverPlayable)),
                 QStringLiteral("path=/@omar-artist/album/album-1"));
        QCOMPARE(m_platform.requestCount(kDiscoverPathLookup), 0);
        QCOMPARE(state().pageTitle(), QStringLiteral("Album"));
        QVERIFY(state().showingAppLinkingDiscoverData());
        QCOMPARE(*state().latestRequestKey(), QStringLiteral("/@omar-artist/album/album-1"));
    }

    void staleReplies_data()
    {
        QTest::addColumn<bool>("switchTabOnly");
        QTest::newRow("slow first reply after a second request") << false;
        QTest::newRow("tab switched meanwhile") << true;
    }

    void staleReplies()
    {
        QFETCH(bool, switchTabOnly);
        selectTab("artists");
        holdReplies(kDiscoverListings);
        actions().getDiscoverListingsData(m_model.get());
        // Waiting until the reply is held proves that the artists request has gone out under the
        // old tab. Only then may the shape be lifted; lifted sooner, this reply could arrive at
        // once and nothing would be stale.
        QVERIFY(m_platform.waitForHeld(1));
        QVERIFY(state().isLoading());
        m_discover.setShape({});

        if (switchTabOnly) {
            // Left without a load of its own: the reply stays off the page.
            state().setSelectedTab(discoverTab("songs"));
        } else {
            selectTab("songs");
            actions().getDiscoverListingsData(m_model.get());
            // The loader comes down for the songs while the artists' reply is still kept back, so
            // it follows the newest request and does not wait for the older one.
            QTRY_VERIFY(!state().isLoading());
            QCOMPARE(state().listingsCount(), 20);
            QCOMPARE(state().listingsJSON().first().toObject().value("entity").toObject().value("type").toString(),
                     QStringLiteral("song"));
        }
        // Taken just before the release. In the row that only switches the tab no second load has
        // run, so this is the list as selectTab left it, and the late reply must leave it that
        // way.
        const QJsonArray before = state().listingsJSON();
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        // The artists' reply has come and gone: nothing of it shows.
        QTRY_VERIFY(!state().isLoading());
        // A held count of zero says that the platform has let the reply go, not that the client
        // has dealt with it. A few turns of the event loop give a wrongly accepted reply the
        // chance to reach the list before it is compared.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(state().listingsJSON(), before);
        for (const QJsonValue &l : state().listingsJSON())
            QVERIFY(l.toObject().value("entity").toObject().value("type").toString() != QLatin1String("profile"));
    }

    void aLateLookupDoesNotTakeTheKeyBack()
    {
        // A page's path lookup still out when a search starts: its answer
        // comes last, yet the search's reply is the one shown.
        selectTab("artists");
        holdReplies(kDiscoverPathLookup);
        actions().getDiscoverListingsData(m_model.get());
        actions().getPlayableDiscoverSongs(m_model.get());
        // Each load asks for its own path: both lookups are held before the
        // search starts, or the later one goes out unheld and lands first.
        QVERIFY(m_platform.waitForHeld(2));
        m_discover.setShape({});
        // The false flag makes this a typed search over all kinds, so its request differs from
        // that of the artists page whose lookups are still held.
        state().setLocalDiscoverFiltersModel(DiscoverFiltersModel{.standardFilter = preset("Hottest Today"),
                                                                  .requestInitiatedFromSelectingTab = false});
        m_model->setSearchText(QStringLiteral("Song 07"));
        actions().getDiscoverListingsData(m_model.get());
        actions().getPlayableDiscoverSongs(m_model.get());
        // Just one listing matches "Song 07". The count of 1, together with the title checked at
        // the end, tells the search's list from the artists page that lands after it.
        QTRY_COMPARE(state().listingsCount(), 1);
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        // The late loads go on to ask for their pages; their replies land
        // after the search's.
        QTRY_COMPARE(m_platform.requestCount(kDiscoverListings), 2);
        QTRY_COMPARE(m_platform.requestCount(kDiscoverPlayable), 2);
        QVERIFY(waitForClientIdle());
        QVERIFY(!state().isLoading() && !state().isLoadingPlayableEntities());
        QCOMPARE(state().listingsCount(), 1);
        QCOMPARE(state().listingsJSON().first().toObject().value("title").toString(), QStringLiteral("Song 07"));
        QCOMPARE(state().playableEntitiesCount(), 1);
    }

    void stalePlayableSongsAreDropped()
    {
        // The playable songs are loaded on their own here, without the listings, so their check
        // for stale replies is tested apart from the one staleReplies covers.
        selectTab("artists");
        holdReplies(kDiscoverPlayable);
        actions().getPlayableDiscoverSongs(m_model.get());
        QVERIFY(m_platform.waitForHeld(1));
        m_discover.setShape({});
        selectTab("songs");
        actions().getPlayableDiscoverSongs(m_model.get());
        QTRY_VERIFY(state().playableEntitiesCount() == 20);
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        QTRY_VERIFY(!state().isLoadingPlayableEntities());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // Looking at the type of each entity finds a mix as well as a replacement: a single artist
        // entity added to the 20 songs would fail here. The type is an optional, so the expected
        // value is wrapped to give both sides the same type.
        for (const PlayPageEntity &e : state().playableDiscoverEntities())
            QCOMPARE(e.entityType, std::optional<QString>(QStringLiteral("song")));
    }

    void anEmptyPageDoesNotEndThePaging()
    {
        selectTab("songs"); // 60 songs
        load();
        QCOMPARE(state().listingsCount(), 20);
        // Sixty songs at 20 a page fill the offsets 0, 20 and 40. The three rounds ask for 20, 40
        // and 60, and the last of these finds nothing.
        for (int page = 1; page < 4; ++page) {
            // advancePage() moves the offset and returns whether there is a further page to ask
            // for; the load then fetches it. Calling load() without it would ask for the same page
            // again.
            QVERIFY(state().advancePage());
            load();
        }
        // The fourth page is empty: the list holds all 60 and still goes on.
        QCOMPARE(state().listingsCount(), 60);
        QVERIFY(!state().listingsEnded());
        QCOMPARE(queryValues(m_platform, kDiscoverListings, "offset"), QStringList({"0", "20", "40", "60"}));
        // The pages follow on without a gap or a repeat.
        QSet<qint64> ids;
        // The ids go into a set, so a listing shown twice would leave fewer than 60 entries even
        // though the list itself counts 60.
        for (const QJsonValue &l : state().listingsJSON())
            ids.insert(l.toObject().value("entity").toObject().value("id").toInteger());
        QCOMPARE(ids.size(), 60);
        // Each new arrival at the end asks again, one page on.
        QVERIFY(state().advancePage());
        load();
        QVERIFY(state().advancePage());
        load();
        QCOMPARE(queryValues(m_platform, kDiscoverListings, "offset"),
                 QStringList({"0", "20", "40", "60", "80", "100"}));
        QCOMPARE(state().listingsCount(), 60);
        QVERIFY(!state().listingsEnded());
        // A new first page starts from the top.
        state().restartPaging();
        QCOMPARE(state().offset(), 0);
        QVERIFY(!state().listingsEnded());
    }

    // The second page of the songs tab as the platform sends it: whole, cut
    // short, empty, or starting with a listing the first page showed.
    void theSecondPage_data()
    {
        QTest::addColumn<int>("keep"); // listings of the page kept; -1 all
        QTest::addColumn<bool>("repeatsFirst");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("ended");
        // The first page always shows 20. A full second page makes 40, a page cut to 5 makes 25,
        // an empty one leaves 20, and a full page whose first listing is already on show adds 19
        // and makes 39.
        QTest::newRow("full page") << -1 << false << 40 << false;
        QTest::newRow("a short page is not the last") << 5 << false << 25 << false;
        QTest::newRow("an empty page is not the last") << 0 << false << 20 << false;
        QTest::newRow("a listing already shown") << -1 << true << 39 << false;
    }
    void theSecondPage()
    {
        QFETCH(int, keep);
        QFETCH(bool, repeatsFirst);
        QFETCH(int, shown);
        QFETCH(bool, ended);
        selectTab("songs"); // 60 songs
        load();
        QCOMPARE(state().listingsCount(), 20);
        QVERIFY(!state().listingsEnded());
        const QJsonValue lastShown = state().listingsJSON().last();
        // Only the listings reply at offset 20 is altered. The first page, the page at offset 40
        // and the playable songs pass through as the platform made them. The lambda copies keep,
        // repeatsFirst and lastShown, so it does not depend on the state's list, which changes
        // while it is in use.
        m_discover.setShape([=](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path != kDiscoverListings || r.queryValue("offset") != QLatin1String("20"))
                return reply;
            QJsonObject body = QJsonDocument::fromJson(reply.body).object();
            QJsonArray listings = body.value("listings").toArray();
            if (repeatsFirst)
                listings.replace(0, lastShown); // the list moved on the platform
            // Trims from the end, so the head set above stays unless keep is 0. With keep at -1
            // the loop does not run.
            while (keep >= 0 && listings.size() > keep)
                listings.removeLast();
            body.insert("listings", listings);
            return ScriptedReply::json(body);
        });
        QVERIFY(state().advancePage());
        load();
        QCOMPARE(state().listingsCount(), shown);
        QCOMPARE(state().listingsEnded(), ended);
        QSet<QString> ids;
        for (const QJsonValue &l : state().listingsJSON())
            ids.insert(PagedJsonList::listingId(l));
        // The list has as many different ids as it has entries, so the repeated listing was left
        // out and not merely miscounted.
        QCOMPARE(ids.size(), shown);
        // After the last page scrolling asks for nothing more.
        QCOMPARE(state().advancePage(), !ended);
        if (!ended) {
            load();
            // The third request is at 40 in each of these rows, even where only 20 or 25 listings
            // are on show. An offset taken from the number of listings would ask again for part of
            // the second page.
            QCOMPARE(queryValues(m_platform, kDiscoverListings, "offset"), QStringList({"0", "20", "40"}));
        } else {
            QCOMPARE(queryValues(m_platform, kDiscoverListings, "offset"), QStringList({"0", "20"}));
        }
    }

    // A page that fails is asked for again: no page is skipped, none repeated.
    void aFailedPageIsAskedForAgain()
    {
        selectTab("songs");
        load();
        // Only the listings fail. The playable songs at offset 20 are answered both times, once
        // beside the failed page and once beside the repeated one, which is why the end of the
        // case looks for duplicates among them.
        m_discover.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kDiscoverListings && r.queryValue("offset") == QLatin1String("20"))
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Busy"}}, 503);
            return reply;
        });
        QVERIFY(state().advancePage());
        load();
        QCOMPARE(state().listingsCount(), 20);
        QVERIFY(!state().listingsEnded());
        m_discover.setShape({});
        // After the failure advancing is still allowed, and it lands on offset 20 again and not on
        // 40. The recorded offsets 0, 20, 20 confirm it.
        QVERIFY(state().advancePage());
        QCOMPARE(state().offset(), 20);
        load();
        QCOMPARE(state().listingsCount(), 40);
        QCOMPARE(queryValues(m_platform, kDiscoverListings, "offset"), QStringList({"0", "20", "20"}));
        QSet<QString> ids;
        for (const QJsonValue &l : state().listingsJSON())
            ids.insert(PagedJsonList::listingId(l));
        QCOMPARE(ids.size(), 40);
        // The songs of the page asked twice are there once.
        QSet<QString> songs;
        for (const PlayPageEntity &e : state().playableDiscoverEntities())
            songs.insert(e.typedId());
        QCOMPARE(songs.size(), state().playableEntitiesCount());
        QCOMPARE(state().playableEntitiesCount(), 40);
    }

    // A page still out when another tab is chosen never joins the new tab's list.
    void aPageOfThePreviousTabIsDropped()
    {
        selectTab("songs");
        load();
        holdReplies(kDiscoverListings);
        QVERIFY(state().advancePage());
        actions().getDiscoverListingsData(m_model.get());
        actions().getPlayableDiscoverSongs(m_model.get());
        // One held reply is enough to wait for, because the shape holds the listings only; the
        // playable request made beside it is answered as usual.
        QVERIFY(m_platform.waitForHeld(1));
        m_discover.setShape({});
        selectTab("albums");
        load();
        const int albums = state().listingsCount();
        QVERIFY(albums > 0);
        // Created before the release so that it cannot miss the reply. Waiting for the client to
        // receive that very reply makes the comparisons below meaningful: the songs page has
        // arrived by then and the list is still albums only.
        ClientReplies replies;
        m_platform.releaseHeld();
        QVERIFY(replies.waitFor(kDiscoverListings));
        QCOMPARE(state().listingsCount(), albums);
        for (const QJsonValue &l : state().listingsJSON())
            QCOMPARE(l.toObject().value("entity").toObject().value("type").toString(), QStringLiteral("album"));
        QVERIFY(state().playableEntitiesCount() > 0);
        for (const PlayPageEntity &e : state().playableDiscoverEntities())
            QCOMPARE(e.entityType, std::optional<QString>(QStringLiteral("album")));
        // The new tab pages from its own first page.
        QCOMPARE(state().offset(), 0);
    }

    void cacheKeepsOnlyListsUnderTheirOwnRequest()
    {
        // A reply without "listings" is never kept.
        m_discover.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kDiscoverListings || r.path == kDiscoverPlayable)
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Busy"}}, 503);
            return reply;
        });
        // The second argument of load() asks for the replies to be stored. Both requests fail with
        // 503, and neither cache may gain a key from it.
        selectTab("songs");
        load(false, true);
        QCOMPARE(state().listingsCount(), 0);
        QVERIFY(preferenceKeysWithPrefix(DiscoverActions::kListingsCacheKey).isEmpty());
        QVERIFY(preferenceKeysWithPrefix(DiscoverActions::kPlayableSongsCacheKey).isEmpty());

        m_discover.setShape({});
        load(false, true);
        QCOMPARE(state().listingsCount(), 20);
        QCOMPARE(preferenceKeysWithPrefix(DiscoverActions::kListingsCacheKey).size(), 1);
        QCOMPARE(preferenceKeysWithPrefix(DiscoverActions::kPlayableSongsCacheKey).size(), 1);
        // A later page is not kept over the first.
        QVERIFY(state().advancePage());
        load(false, true);
        QCOMPARE(preferenceKeysWithPrefix(DiscoverActions::kListingsCacheKey).size(), 1);

        // Offline: the songs tab reads its own first page; the artists tab
        // finds nothing of the songs tab's.
        AppState::instance().setDeviceHasInternetConnection(false);
        m_connectivity.online = false;
        m_platform.clearRoutes();
        m_platform.clearRequests();
        selectTab("songs");
        load(true, false);
        QCOMPARE(state().listingsCount(), 20);
        QCOMPARE(state().playableEntitiesCount(), 20);
        QCOMPARE(state().listingsJSON().first().toObject().value("entity").toObject().value("type").toString(),
                 QStringLiteral("song"));
        // Nothing was stored while the artists tab was selected. Had the cache been shared between
        // tabs, the 20 songs would show up here as artists.
        selectTab("artists");
        load(true, false);
        QCOMPARE(state().listingsCount(), 0);
        QCOMPARE(state().playableEntitiesCount(), 0);
        QCOMPARE(m_platform.requestCount(kDiscoverListings), 0);
    }

    void failedPathLookupClearsTheLoaders()
    {
        m_discover.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kDiscoverPathLookup)
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "No such place"}}, 400);
            return reply;
        });
        selectTab("artists");
        // load() returns in good time only when both flags are down, so a loader left standing by
        // the failed lookup already shows as a timeout here.
        load();
        QVERIFY(!state().isLoading());
        QVERIFY(!state().isLoadingPlayableEntities());
        QCOMPARE(m_platform.requestCount(kDiscoverListings), 0);
        // At least one and not exactly one: each of the two loads does its own lookup, so the
        // failure occurs twice.
        QVERIFY(m_toasts->count() >= 1);
        QCOMPARE(m_toasts->last().title, QStringLiteral("Error"));
        QCOMPARE(m_toasts->last().message, QStringLiteral("No such place"));

        // Without the screen no toast shows (the bootstrap's loads).
        m_toasts->clear();
        state().setBuildContext(nullptr);
        load();
        QCOMPARE(m_toasts->count(), 0);
    }

    // On the Playlists tab a sub-noun turns the listings into the standard
    // ones; the songs are still the tab's own request, whose key is not the
    // listings' and so never lands.
    void subNounOnThePlaylistsTab()
    {
        selectTab("playlists_tab");
        DiscoverFiltersModel filters{.standardFilter = preset("Hottest Today"), .requestInitiatedFromSelectingTab = true};
        filters.genreFilter = QStringLiteral("Rock");
        filters.subNoun = QStringLiteral("bands");
        setFilters(filters);
        load();
        QCOMPARE(m_platform.requestCount(kDiscoverListings), 1);
        QCOMPARE(discoverTestQuery(m_platform.lastRequest(kDiscoverListings)),
                 QStringLiteral("enforce_has_music=true&ranking=hottest&time=today&path=/discover/bands/genre/rock&count=20&offset=0"));
        // One lookup here, against two in requestsOfEachCase: only the listings need a path, since
        // the songs go to the playlists' own endpoint.
        QCOMPARE(m_platform.requestCount(kDiscoverPathLookup), 1);
        QCOMPARE(discoverTestQuery(m_platform.lastRequest(kDiscoverPathLookup)), QStringLiteral("noun=bands&genre=Rock"));
        QCOMPARE(m_platform.requestCount(kDiscoverPlayable), 0);
        QCOMPARE(m_platform.requestCount(kDiscoverPlayablePlaylists), 1);
        QCOMPARE(discoverTestQuery(m_platform.lastRequest(kDiscoverPlayablePlaylists)), QStringLiteral("count=20&offset=0"));
        QCOMPARE(state().pageTitle(), QStringLiteral("Bands"));
        QCOMPARE(state().pageSubTitle(), QStringLiteral("Rock"));
        QVERIFY(state().playableDiscoverEntities().isEmpty());
        // The reply is not shown, but it must still end the loading, or the page would wait for
        // songs that never come.
        QVERIFY(!state().isLoadingPlayableEntities());
    }

    void subNounCountsMerge()
    {
        selectTab("artists");
        load();
        QJsonArray subNouns = FiltersState::instance().discoverSubNounsList();
        QStringList names;
        for (const QJsonValue &entry : subNouns)
            names.append(entry.toObject().value("name").toString());
        QCOMPARE(names, QStringList({"bands", "venues"}));

        // A later page adds names not yet listed and keeps listed counts.
        actions().addSubNouns(false, OrderedJson::Members{{"bands", 99}, {"labels", 2}});
        subNouns = FiltersState::instance().discoverSubNounsList();
        QCOMPARE(subNouns.size(), 3);
        QVERIFY(subNouns.at(0).toObject().value("count").toInt() != 99);
        QCOMPARE(subNouns.at(2).toObject().value("name").toString(), QStringLiteral("labels"));
        // A first page starts the list again.
        actions().addSubNouns(true, OrderedJson::Members{{"labels", 4}});
        QCOMPARE(FiltersState::instance().discoverSubNounsList().size(), 1);
    }

    // The chips follow the reply's own order of its counts, not the names'.
    void subNounsKeepTheRepliesOrder()
    {
        // The order venues, bands, labels is chosen because it is not alphabetical. QJsonObject
        // keeps its keys sorted, so once parsed they read bands, labels, venues, and the order of
        // the reply can be had only from its raw text.
        const QByteArray text = R"({"success":true,"listings":[],"counts":{"venues":1,"bands":7,"labels":3}})";
        const QJsonObject reply = QJsonDocument::fromJson(text).object();
        const OrderedJson::Members counts = DiscoverActions::countsInOrder(reply, text);
        QCOMPARE(OrderedJson::keys(counts), QStringList({"venues", "bands", "labels"}));
        actions().addSubNouns(true, counts);
        QStringList names;
        for (const QJsonValue &entry : FiltersState::instance().discoverSubNounsList())
            names.append(entry.toObject().value("name").toString());
        QCOMPARE(names, QStringList({"venues", "bands", "labels"}));
        QCOMPARE(FiltersState::instance().discoverSubNounsList().at(1).toObject().value("count").toInt(), 7);
        // Without the text the map's own order stands.
        QCOMPARE(OrderedJson::keys(DiscoverActions::countsInOrder(reply, {})), QStringList({"bands", "labels", "venues"}));
        // The parsed reply decides whether there are counts at all. When it has none the result is
        // empty, even though the text passed along does contain some.
        QVERIFY(DiscoverActions::countsInOrder(QJsonObject{{"listings", QJsonArray()}}, text).isEmpty());
    }

    // A first page read back from the cache keeps the chips in the reply's order.
    void cachedCountsKeepTheRepliesOrder()
    {
        // The counts are replaced in the text of the body, not through QJsonObject, which would
        // write the keys back sorted and undo the order this case depends on.
        m_discover.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path != kDiscoverListings)
                return reply;
            QString body = QString::fromUtf8(reply.body);
            // The pattern ends at the first closing brace, which suits a flat object of names and
            // numbers; a nested object inside the counts would be cut short.
            static const QRegularExpression counts(QStringLiteral(R"("counts":\{[^}]*\})"));
            const QString ours = QStringLiteral(R"("counts":{"venues":1,"bands":7,"labels":3})");
            if (body.contains(counts))
                body.replace(counts, ours);
            else
                body.insert(body.lastIndexOf(QLatin1Char('}')), QLatin1Char(',') + ours);
            reply.body = body.toUtf8();
            return reply;
        });
        // Reads the chips afresh on every call, so the same helper serves before and after the
        // reload from the cache.
        const auto names = [] {
            QStringList list;
            for (const QJsonValue &entry : FiltersState::instance().discoverSubNounsList())
                list.append(entry.toObject().value("name").toString());
            return list;
        };
        selectTab("artists");
        load(false, true);
        QCOMPARE(names(), QStringList({"venues", "bands", "labels"}));

        // Emptied before the cached load, so that the chips found afterwards can only have come
        // from the cache and are not left over from the online load.
        FiltersState::instance().setDiscoverSubNounsList({});
        AppState::instance().setDeviceHasInternetConnection(false);
        m_connectivity.online = false;
        m_platform.clearRoutes();
        m_platform.clearRequests();
        selectTab("artists");
        load(true, false);
        QVERIFY(state().listingsCount() > 0);
        QCOMPARE(m_platform.requestCount(kDiscoverListings), 0);
        QCOMPARE(names(), QStringList({"venues", "bands", "labels"}));
    }

    void suggestionLists()
    {
        // The lists hold repeats on purpose. Porto and Jazz come twice and must stay once, at
        // their first place. Six different genres remain, one more than the top list shows, so
        // Punk is missing there; the three locations all fit, and both of their lists are equal.
        m_discover.catalogue().locations = {"Porto", "Berlin", "Porto", "Lisbon"};
        m_discover.catalogue().genres = {"Jazz", "Rock", "Soul", "Folk", "Pop", "Punk", "Jazz"};
        actions().getDiscoverFilters(false, true);
        QTRY_VERIFY(!state().loadingDropupFilters());
        QCOMPARE(m_platform.lastRequest(kDiscoverAutocomplete).queryValues("info"),
                 QStringList({"instruments", "genres", "locations"}));
        // A user is signed in by init(), yet this request must not carry the account's token:
        // either the header is absent or it holds the word None.
        QVERIFY(!m_platform.lastRequest(kDiscoverAutocomplete).hasHeader("authorization")
                || m_platform.lastRequest(kDiscoverAutocomplete).header("authorization") == "None");
        QCOMPARE(state().allLocationsList(), QStringList({"Porto", "Berlin", "Lisbon"}));
        QCOMPARE(state().topLocationsList(), QStringList({"Porto", "Berlin", "Lisbon"}));
        QCOMPARE(state().allGenresList(), QStringList({"Jazz", "Rock", "Soul", "Folk", "Pop", "Punk"}));
        QCOMPARE(state().topGenresList(), QStringList({"Jazz", "Rock", "Soul", "Folk", "Pop"}));

        // From the cache: no request.
        m_platform.clearRequests();
        // Emptied first, so the six genres found below must have been read back from the cache.
        state().setAllGenresList({});
        actions().getDiscoverFilters(true);
        QTRY_VERIFY(!state().loadingDropupFilters());
        QCOMPARE(m_platform.requestCount(kDiscoverAutocomplete), 0);
        QCOMPARE(state().allGenresList().size(), 6);

        // A failure keeps the lists and shows its message.
        m_discover.setShape([](const RecordedRequest &, ScriptedReply) {
            return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Try later"}}, 500);
        });
        m_toasts->clear();
        actions().getDiscoverFilters(false);
        QTRY_VERIFY(!state().loadingDropupFilters());
        QCOMPARE(state().allGenresList().size(), 6);
        QCOMPARE(m_toasts->last().message, QStringLiteral("Try later"));
    }

    void searchWaitsFor1200msAfterTheLastKey()
    {
        // Set up before the search is started, so that its delay runs on the manual clock and
        // passes only through advance().
        ManualTimers timers;
        // On the discover page: no branch switch.
        OnboardingTestSupport::RouterFixture router;
        router.router()->goNamed("DiscoverScreen");
        // The search checks where the user is. Away from the discover page it switches branches
        // first and waits longer, which would upset the times below, so the route has to be in
        // place before the first key.
        QTRY_COMPARE(router.router()->location(), QStringLiteral("/DiscoverScreen"));
        selectTab("songs");
        m_platform.clearRequests();
        // The keys fall at 0, 1000 and 2000 ms, and the loop ends at 3000. Each key restarts the
        // 1200 ms, otherwise the first would have fired at 1200. The last one is due at 3200:
        // another 199 ms leaves it pending at 3199, and one more starts it.
        for (const QString &text : {QStringLiteral("s"), QStringLiteral("so"), QStringLiteral("son")}) {
            m_model->setSearchText(text);
            actions().runDiscoverSearch(&m_screen, false);
            timers.advance(1000);
        }
        QVERIFY(actions().searchPending());
        // The path lookup is the first request of such a load, so none of them means that no load
        // has begun.
        QCOMPARE(m_platform.requestCount(kDiscoverPathLookup), 0);
        timers.advance(199);
        QVERIFY(actions().searchPending());
        timers.advance(1);
        QVERIFY(!actions().searchPending());
        QTRY_VERIFY(!state().isLoading() && !state().isLoadingPlayableEntities());
        QCOMPARE(m_platform.requestCount(kDiscoverListings), 1);
        QCOMPARE(m_platform.lastRequest(kDiscoverListings).queryValue("q"), QStringLiteral("son"));
        QCOMPARE(m_platform.lastRequest(kDiscoverPathLookup).queryValue("noun"), DiscoverActions::kSearchAllNoun);
        QVERIFY(!state().localDiscoverFiltersModel()->requestInitiatedFromSelectingTab);
        QCOMPARE(state().localDiscoverFiltersModel()->standardFilter.toObject().value("title").toString(),
                 QStringLiteral("Hottest Today"));

        // The clear control runs at once.
        m_model->setSearchText(QString());
        // Passing true drops the delay to zero, but the search still goes through the timer, hence
        // the advance(0) needed to let it run.
        actions().runDiscoverSearch(&m_screen, true);
        timers.advance(0);
        QTRY_COMPARE(m_platform.requestCount(kDiscoverListings), 2);
        QVERIFY(!m_platform.lastRequest(kDiscoverListings).hasQuery("q"));
    }

    void searchAwayFromDiscoverWaitsForTheBranch()
    {
        ManualTimers timers;
        // No router is set up and no context is passed, so the search does not find itself on the
        // discover page and takes the way through the branch switch.
        m_model->setSearchText(QStringLiteral("omar"));
        actions().runDiscoverSearch(nullptr, false);
        timers.advance(1200);
        // Switching branches: the loads wait another 1000 ms.
        QVERIFY(actions().searchPending());
        QCOMPARE(m_platform.requestCount(kDiscoverPathLookup), 0);
        // The two waits follow one another: 1200 ms after the key the switch is made, and the
        // loads start 1000 ms after that, at 2200 in all. 999 and 1 mark that second limit to the
        // millisecond.
        timers.advance(999);
        QCOMPARE(m_platform.requestCount(kDiscoverPathLookup), 0);
        timers.advance(1);
        QTRY_COMPARE(m_platform.requestCount(kDiscoverListings), 1);
        QCOMPARE(m_platform.lastRequest(kDiscoverListings).queryValue("q"), QStringLiteral("omar"));
    }

    // A search from a page over discover (a result's profile): back to the
    // discover page as it was, not a new one, and the request goes out at
    // once with the new text.
    void searchFromAPageOverDiscoverReturnsToItsPage()
    {
        ManualTimers timers;
        OnboardingTestSupport::RouterFixture router;
        router.router()->goNamed("DiscoverScreen");
        // The key identifies this one page on the stack. The route alone could not tell a return
        // to it from a new discover page put on top, as both have the same location.
        const int discoverKey = router.router()->branchStack(1)->top()->key;
        router.router()->pushNamed("ProfileScreen", {{"profileKeyword", "omar"}});
        QCOMPARE(router.router()->location(), QStringLiteral("/ProfileScreen"));
        selectTab("songs");
        m_platform.clearRequests();
        m_model->setSearchText(QStringLiteral("tide"));
        actions().runDiscoverSearch(&m_screen, false);
        // The 1200 ms are all that is needed here. Nothing stays pending afterwards, unlike the
        // search that has to switch branches and waits another 1000 ms.
        timers.advance(1200);
        QCOMPARE(router.router()->location(), QStringLiteral("/DiscoverScreen"));
        QCOMPARE(router.router()->branchStack(1)->top()->key, discoverKey);
        QVERIFY(!actions().searchPending());
        QTRY_COMPARE(m_platform.requestCount(kDiscoverListings), 1);
        QCOMPARE(m_platform.lastRequest(kDiscoverListings).queryValue("q"), QStringLiteral("tide"));
    }

    void logoutResetsDiscover()
    {
        SessionTimings::setCurrentSongClearDelayMs(0);
        selectTab("songs");
        load();
        actions().getDiscoverFilters(false);
        QTRY_VERIFY_WITH_TIMEOUT(!state().loadingDropupFilters(), 10000);
        QVERIFY2(!state().allGenresList().isEmpty(), qPrintable(m_toasts->last().message));
        QVERIFY(state().listingsCount() > 0);
        // Created only now, after the loads above have finished on real timers. The clock is not
        // advanced from here on, so the search started next cannot fire by itself; if it is no
        // longer pending after the logout, the logout cancelled it.
        ManualTimers timers;
        actions().runDiscoverSearch(&m_screen, false);

        // A reply still out when the session ends shows nothing.
        holdReplies(kDiscoverListings);
        // Moves the state to offset 20 with a request out, so the reset has something to undo in
        // both the paging and the loader.
        QVERIFY(state().advancePage());
        actions().getDiscoverListingsData(m_model.get());
        QVERIFY(m_platform.waitForHeld(1));
        m_discover.setShape({});

        await(Utils::logoutUser());
        QVERIFY(!actions().searchPending());
        QCOMPARE(state().listingsCount(), 0);
        QCOMPARE(state().playableEntitiesCount(), 0);
        QCOMPARE(state().offset(), 0);
        QVERIFY(!state().latestRequestKey().has_value());
        QVERIFY(!state().localDiscoverFiltersModel().has_value());
        QVERIFY(state().allGenresList().isEmpty());
        // The reset goes back to starting values, not to empty ones: the artists tab and a page
        // size of 20. The filters and the request key, by contrast, hold no value at all.
        QCOMPARE(state().selectedTabPathValue(), QStringLiteral("artists"));
        QCOMPARE(state().defaultListingsCount(), 20);
        QVERIFY(!state().isLoading());

        // Released only after the reset has been checked, so the songs page arrives in a state
        // without a request key and must not fill the list again.
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(state().listingsCount(), 0);
    }

    void resetOfLinkData()
    {
        // Fills the link fields together with the ordinary filters, so the reset has to tell the
        // two groups apart: the link's keyword, type, owner, tab and search term go, while preset,
        // location, genre, instrument, sub-noun and enforceHasMusic stay.
        DiscoverFiltersModel filters{.standardFilter = preset("Newest"),
                                     .locationFilter = QStringLiteral("Porto"),
                                     .genreFilter = QStringLiteral("Jazz"),
                                     .instrumentFilter = QStringLiteral("Piano"),
                                     .subNoun = QStringLiteral("bands"),
                                     .enforceHasMusic = false,
                                     .requestInitiatedFromSelectingTab = false,
                                     .hasAppLinkingSongOrAlbumFilters = true,
                                     .appLinkingEntityKeywordToLoad = QStringLiteral("song-01"),
                                     .appLinkingEntityTypeForLoadedKeyword = QStringLiteral("song"),
                                     .appLinkingEntityOwnerProfileKeyword = QStringLiteral("omar"),
                                     .hasStandardAppLinkingDiscoverFilters = true,
                                     .selectedAppLinkingDiscoverTab = discoverTab("songs"),
                                     .appLinkingDiscoverSearchTerm = QStringLiteral("x")};
        state().setLocalDiscoverFiltersModel(filters);
        state().setAppLinkingDiscoverFiltersModel(filters);
        // Attached after the two setters, so that only notices sent by the reset are counted. The
        // reset is expected to be silent.
        QSignalSpy notices(&state(), &DiscoverState::notified);
        state().resetDiscoverAppLinkingData();
        QCOMPARE(notices.count(), 0);
        QVERIFY(!state().appLinkingDiscoverFiltersModel());
        const DiscoverFiltersModel now = *state().localDiscoverFiltersModel();
        const DiscoverFiltersModel expected{.standardFilter = preset("Newest"),
                                            .locationFilter = QStringLiteral("Porto"),
                                            .genreFilter = QStringLiteral("Jazz"),
                                            .instrumentFilter = QStringLiteral("Piano"),
                                            .subNoun = QStringLiteral("bands"),
                                            .enforceHasMusic = false};
        // The models are compared through their text form, so a failure prints both sets of
        // filters in full.
        QCOMPARE(now.toString(), expected.toString());
        // The filter button: a sub-noun shows it on the playlists tab; the drops tab has none without one.
        state().setSelectedTab(discoverTab("playlists_tab"));
        QVERIFY(state().showFilterButton());
        // The sub-noun "bands" outlived the reset and is what shows the button on the playlists
        // tab just above. It has to be cleared before the drops tab is checked, or that tab would
        // show the button as well.
        state().setLocalDiscoverFiltersModel(DiscoverFiltersModel{});
        state().setSelectedTab(discoverTab("drops"));
        QVERIFY(!state().showFilterButton());
        state().setSelectedTab(discoverTab("videos"));
        QVERIFY(state().showFilterButton());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code moc generates for it is included below,
// after the full definition it refers to.
ONDRIX_TEST_MAIN(DiscoverActionsTest)
#include "tst_discover_actions.moc"
