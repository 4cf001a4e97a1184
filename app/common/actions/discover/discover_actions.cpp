/*
 * Loads the Discover screen's listings, playable songs and filter suggestions, and runs the
 * searches that restart them. A search passes through a debounce timer, brings the screen to the
 * front if need be, starts a new list and launches the listings and songs loads side by side. Each
 * load picks a link, playlists, favourites or standard request and lands its reply in
 * DiscoverState only while its key is still the latest and the tab is unchanged. The songs load
 * reads the page that the listings load took, so listings must start first. Guard objects release
 * pages and loader flags however a load ends.
 */
#include "common/actions/discover/discover_actions.h"

#include "common/models/discover_values.h"
#include "common/models/reply_values.h"

#include "common/caching/offline_listings_caching_actions.h"
#include "common/constants/constants.h"
#include "common/firebase/firebase_utils.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/filters_state.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/notifiers/discover_screen_model.h"
#include "common/notifiers/discover_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_app.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QSet>

#include <tuple>

namespace {

// Folds an absent text into an empty one, so callers need to test isEmpty() alone.
QString discoverLoadsText(const std::optional<QString> &value) { return value.value_or(QString()); }

// The preset of today's hottest, as the filter sets hold it; absent when there is none.
QJsonValue discoverLoadsTodayFilter()
{
    // Takes the first match, so the order of the preset list decides if several entries use
    // "today".
    for (const DiscoverPreset::Entry &entry : DiscoverPreset::all()) {
        if (entry.preset.time == QLatin1String("today"))
            return entry.json;
    }
    return QJsonValue::Undefined;
}

// The location, genre and instrument in force, those that are set, joined by " · ".
QString discoverLoadsSubTitle(const DiscoverFiltersModel &filters)
{
    // With the location "Lagos", no genre and the instrument "Piano" the result is "Lagos ·
    // Piano"; with nothing set it is empty, without stray separators.
    QStringList parts;
    const QStringList all{discoverLocationName(filters.locationFilter), discoverLoadsText(filters.genreFilter),
                          discoverLoadsText(filters.instrumentFilter)};
    for (const QString &part : all)
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(" · "));
}

// Clears a loader flag when its load ends while it is still the newest of its kind.
class DiscoverLoadsLoaderRelease {
public:
    // Keeps a pointer to the counter, not its value, because later loads raise it while this one
    // waits. The DiscoverActions object that owns the counter must therefore outlive the load; the
    // one from instance() is never deleted.
    DiscoverLoadsLoaderRelease(const quint64 *latest, quint64 load, bool playable)
        : m_latest(latest), m_load(load), m_playable(playable)
    {
    }
    ~DiscoverLoadsLoaderRelease()
    {
        // Example: load 4 waits while load 5 starts and raises the counter to 5. When 4 ends, 5 !=
        // 4, so the loader stays on for load 5, whose own guard clears it.
        if (*m_latest != m_load)
            return;
        DiscoverState &s = DiscoverState::instance();
        // The flag is read first, so a load that has already switched its loader off does not call
        // the setter a second time.
        if (m_playable && s.isLoadingPlayableEntities())
            s.setIsLoadingPlayableEntities(false);
        else if (!m_playable && s.isLoading())
            s.setIsLoading(false);
    }

private:
    const quint64 *m_latest;
    quint64 m_load;
    bool m_playable;
};

ApiMap discoverLoadsPaging(const Pager::Page &page)
{
    return ApiMap{{QStringLiteral("count"), page.pageSize}, {QStringLiteral("offset"), page.offset}};
}

// A listings load that ends without landing its page gives it back, so the
// next load asks for the same page (none when another load took it over).
class DiscoverLoadsPageRelease {
public:
    explicit DiscoverLoadsPageRelease(Pager::Page page) : m_page(std::move(page)) {}
    // The destructor runs on success too, so failListings is also called for a page that has
    // landed and has to leave that one alone.
    ~DiscoverLoadsPageRelease() { DiscoverState::instance().failListings(m_page); }

private:
    Pager::Page m_page;
};

// A songs load that ends without landing its page's songs lets the songs of
// later pages show (they wait for the pages before them).
class DiscoverLoadsPlayableRelease {
public:
    explicit DiscoverLoadsPlayableRelease(Pager::Page page) : m_page(std::move(page)) {}
    ~DiscoverLoadsPlayableRelease() { DiscoverState::instance().failPlayable(m_page); }

private:
    Pager::Page m_page;
};

} // namespace

DiscoverActions &DiscoverActions::instance()
{
    // Allocated once and never deleted, so timer callbacks and unfinished loads that hold this
    // object keep a valid pointer until the process ends.
    static DiscoverActions *s = new DiscoverActions;
    return *s;
}

DiscoverActions::DiscoverActions()
    : m_debounce(RestartableTimer::makeQtTimer()), m_settle(RestartableTimer::makeQtTimer())
{
}

DiscoverState &DiscoverActions::discoverState() const { return DiscoverState::instance(); }

// A null argument is replaced by a Qt timer, so neither member is ever null and the rest of the
// class uses them unchecked.
void DiscoverActions::setTimers(std::unique_ptr<RestartableTimer> debounce, std::unique_ptr<RestartableTimer> settle)
{
    m_debounce = debounce ? std::move(debounce) : RestartableTimer::makeQtTimer();
    m_settle = settle ? std::move(settle) : RestartableTimer::makeQtTimer();
}

// Online, the three loads fetch and store; offline, they read the cache and store nothing. The
// filters are set first because both list loads copy them as they start. With a null model, the
// header bar is the only source of a search text.
void DiscoverActions::preloadForSession(bool online)
{
    setDefaultFilters();
    FirebaseUtils::runDetached(getDiscoverListingsData(nullptr, !online, true, online), "discover preload");
    FirebaseUtils::runDetached(getPlayableDiscoverSongs(nullptr, !online, online), "discover songs preload");
    FirebaseUtils::runDetached(getDiscoverFilters(!online, online), "discover filters preload");
}

// The timers are stopped before the state is reset, since a search firing afterwards would start
// loads into the state just cleared.
void DiscoverActions::resetForLogout()
{
    instance().cancelPendingSearch();
    DiscoverState::instance().resetForLogout();
}

// ---- search ----

void DiscoverActions::runDiscoverSearch(QObject *, bool immediate)
{
    // An earlier search may have switched the branch and still be waiting for the screen to
    // settle. Left running, it would start its loads in addition to the new ones.
    m_settle->stop();
    // An immediate search goes through the same timer with a delay of 0, so it takes the place of
    // a delayed one and searchPending() covers both.
    m_debounce->start(immediate ? 0 : kSearchDebounceMs, [this] { runSearch(); });
}

// Covers both waits, the typing pause and the pause after a branch switch. Loads already running
// are not counted.
bool DiscoverActions::searchPending() const { return m_debounce->isActive() || m_settle->isActive(); }

void DiscoverActions::cancelPendingSearch()
{
    m_debounce->stop();
    m_settle->stop();
}

// Tells three cases apart: Discover lies beneath other pages of its own branch, something else is
// showing, or Discover is on screen. The first and last start the loads at once; the middle one
// navigates and waits. It runs when the debounce ends, so it judges the page showing then, not the
// one showing while the user typed.
void DiscoverActions::runSearch()
{
    AppState &app = AppState::instance();
    AppRouter *router = AppRouter::current();
    const int discoverIndex = app.shellPageIndex(NavigationShellPages::discover);
    if (router && !router->shows(NavRequest::discover()) && router->shellBuilt()
        && router->currentBranchIndex() == discoverIndex) {
        // Discover is the branch beneath the pages over the shell (a result's
        // profile): back to its page as it is. Starting it again would drop
        // its results, and the page that goes cancels the search.
        HapticFeedback::instance().lightImpact();
        router->goBranch(discoverIndex);
        // The move is checked, not assumed: if Discover is still not showing, control goes on to
        // the full switch below.
        if (router->shows(NavRequest::discover())) {
            startSearchLoads();
            return;
        }
    }
    // A missing router also lands here, so the search still navigates through AppState.
    if (!router || !router->shows(NavRequest::discover())) {
        HapticFeedback::instance().lightImpact();
        app.navigateToShelledPage(discoverIndex);
        // The discover screen starts meanwhile and makes its model.
        m_settle->start(kBranchSwitchSettleMs, [this] { startSearchLoads(); });
        return;
    }
    startSearchLoads();
}

// Announces the text, starts a new list, puts the search filters in place and only then launches
// the loads, since both copy filters and page as they begin. Neither load is awaited; their
// results arrive through DiscoverState.
void DiscoverActions::startSearchLoads()
{
    DiscoverState &s = discoverState();
    Q_EMIT searchRequested(searchText(s.discoverScreenModel()));
    s.startNewList();
    MusicPlayState::instance().setPlayPageType(std::nullopt);
    DiscoverFiltersModel filters = filtersInForce();
    // False makes standardNoun() answer with the search-all noun and keeps isPlaylistsCase() and
    // isFavoritesCase() from claiming a typed search. With true, a text entered on the playlists
    // tab would still load the popular playlists.
    filters.requestInitiatedFromSelectingTab = false;
    filters.standardFilter = discoverLoadsTodayFilter();
    // The loads read this local copy; the same filters are then written to the shared state, so
    // the two agree.
    s.setLocalDiscoverFiltersModel(filters);
    FiltersState::instance().setGlobalDiscoverFiltersModel(filters);
    getDiscoverListingsData(s.discoverScreenModel());
    getPlayableDiscoverSongs(s.discoverScreenModel());
}

// The header bar's text wins over the screen's own field, and a header of blanks counts as empty
// because it is trimmed first. A null model gives an empty text, which the loads treat as no
// search.
QString DiscoverActions::searchText(DiscoverScreenModel *discoverModel)
{
    const QString header = DesktopHeaderBarState::instance().searchText().trimmed();
    if (!header.isEmpty())
        return header;
    return discoverModel ? discoverModel->trimmedSearchText() : QString();
}

// The same preference for callers that hold the text and not the model: header " jazz " and field
// "rock" give "jazz".
QString DiscoverActions::searchText(const QString &discoverScreenSearchText)
{
    const QString header = DesktopHeaderBarState::instance().searchText().trimmed();
    return header.isEmpty() ? discoverScreenSearchText.trimmed() : header;
}

// ---- request building ----

const DiscoverFiltersModel &DiscoverActions::filtersInForce()
{
    // Creates the defaults on first need, without notifying listeners; the dereference below
    // relies on it. The result refers into the state, so a coroutine must copy it before it waits.
    if (!discoverState().localDiscoverFiltersModel())
        setDefaultFilters(false);
    return *discoverState().localDiscoverFiltersModel();
}

// Builds the query from the filters and lays the search text on top. With the text "blues", q is
// added and enforce_has_music becomes false whatever the filter said, while the preset's ranking
// and time stay.
ApiMap DiscoverActions::standardParameters(const QString &searchText) const
{
    const DiscoverState &s = discoverState();
    const DiscoverFiltersModel filters = s.localDiscoverFiltersModel().value_or(DiscoverFiltersModel{});
    ApiMap params{{QStringLiteral("enforce_has_music"), filters.enforceHasMusic}};
    // Without a readable preset, just enforce_has_music goes out. The three has_ flags are sent
    // when true and otherwise left out, never sent as false.
    if (const std::optional<DiscoverPreset> preset = DiscoverPreset::fromJson(filters.standardFilter)) {
        if (preset->ranking)
            params.set(QStringLiteral("ranking"), *preset->ranking);
        if (preset->time)
            params.set(QStringLiteral("time"), *preset->time);
        if (preset->includeFreeSongs)
            params.set(QStringLiteral("has_free_songs"), true);
        if (preset->includePromotedSongs)
            params.set(QStringLiteral("has_promoted_songs"), true);
        if (preset->includeNFTSongs)
            params.set(QStringLiteral("has_nft_songs"), true);
    }
    if (!searchText.isEmpty()) {
        params.set(QStringLiteral("q"), searchText);
        // Keeps its first place.
        params.set(QStringLiteral("enforce_has_music"), false);
    }
    return params;
}

ApiMap DiscoverActions::pathLookupParameters(const QString &noun, bool applyFilters) const
{
    ApiMap params{{QStringLiteral("noun"), noun}};
    // standardRequest() passes false for a search or while the filter button is hidden, so the
    // lookup then names the noun alone and stored filters do not narrow the result.
    if (!applyFilters)
        return params;
    const DiscoverFiltersModel filters = discoverState().localDiscoverFiltersModel().value_or(DiscoverFiltersModel{});
    const QString location = discoverLocationName(filters.locationFilter);
    if (!location.isEmpty())
        params.set(QStringLiteral("location"), location);
    // An absent genre and an empty one give the same parameters, and therefore the same lookup
    // text and cache identity.
    if (filters.genreFilter && !filters.genreFilter->isEmpty())
        params.set(QStringLiteral("genre"), *filters.genreFilter);
    if (filters.instrumentFilter && !filters.instrumentFilter->isEmpty())
        params.set(QStringLiteral("instrument"), *filters.instrumentFilter);
    return params;
}

QString DiscoverActions::standardNoun(const QString &searchText) const
{
    const DiscoverState &s = discoverState();
    const DiscoverFiltersModel filters = s.localDiscoverFiltersModel().value_or(DiscoverFiltersModel{});
    // A chosen sub-noun stands in for the tab's noun. With the sub-noun "albums" and no text the
    // answer is "albums"; with a typed text it is the search-all noun, unless selecting a tab
    // began the request.
    const QString tabNoun = filters.subNoun && !filters.subNoun->isEmpty() ? *filters.subNoun : s.selectedTabPathValue();
    if (searchText.isEmpty() || filters.requestInitiatedFromSelectingTab)
        return tabNoun;
    return kSearchAllNoun;
}

// Keyword and type must both be set, or the filters name no linked entity. An album needs its
// owner in the path: owner "o1" and keyword "k1" give "/@o1/album/k1". Any other type takes the
// song form, "/song/k1".
std::optional<QString> DiscoverActions::linkPath(const DiscoverFiltersModel &filters)
{
    const QString keyword = discoverLoadsText(filters.appLinkingEntityKeywordToLoad);
    const QString type = discoverLoadsText(filters.appLinkingEntityTypeForLoadedKeyword);
    if (keyword.isEmpty() || type.isEmpty())
        return std::nullopt;
    if (type == QLatin1String("album"))
        return QStringLiteral("/@") + discoverLoadsText(filters.appLinkingEntityOwnerProfileKeyword)
            + QStringLiteral("/album/") + keyword;
    return QStringLiteral("/song/") + keyword;
}

// Listings and songs of one request share an identity; the base key keeps their stored replies
// apart.
QString DiscoverActions::cacheKeyFor(const QString &baseKey, const QString &requestIdentity)
{
    return baseKey + QLatin1Char('-') + requestIdentity;
}

// The popular playlists answer when nothing is typed or when selecting the tab began the load. A
// sub-noun turns the tab into an ordinary listing of that noun, handled by the standard request.
bool DiscoverActions::isPlaylistsCase(const QString &tab, const QString &searchText, bool fromTab,
                                      bool hasSubNoun) const
{
    return tab == QLatin1String("playlists_tab") && !hasSubNoun && (searchText.isEmpty() || fromTab);
}

bool DiscoverActions::isFavoritesCase(const QString &tab, const QString &searchText, bool fromTab,
                                      bool hasSubNoun) const
{
    return tab == QLatin1String("favorites_feed_tab") && !hasSubNoun && (searchText.isEmpty() || fromTab);
}

// Loads also run before the screen exists, as in the session preload; their errors stay silent
// until it is mounted.
void DiscoverActions::showErrorWhenMounted(const QJsonValue &reply) const
{
    if (!discoverState().isDiscoverScreenMounted())
        return;
    ApiReply(reply).showErrorToast(5000, QVariant(), QStringLiteral("Error"));
}

// ---- path lookup ----

QCoro::Task<std::optional<QString>> DiscoverActions::getUrlPathFromFilters(QString noun, bool applyFilters,
                                                                           bool makeNetworkRequest)
{
    const ApiMap params = pathLookupParameters(noun, applyFilters);
    // Without the network the JSON text of the parameters stands in for the path, so the caller
    // gets a value and nothing is sent.
    if (!makeNetworkRequest)
        co_return ApiValue(params).toJsonText();
    // Every load asks for itself: the platform may name another path for the
    // same filters at any time.
    co_return co_await lookUpPath(params);
}

QCoro::Task<std::optional<QString>> DiscoverActions::lookUpPath(ApiMap params)
{
    const QJsonValue raw = co_await APIService::getRequest(DiscoverEndpoints::getUrlPathFromFilters(), true, params);
    const ApiReply reply(raw);
    // A failed lookup reports itself here, so the loads simply return when they cannot go on and
    // show no second toast.
    if (!reply.success()) {
        showErrorWhenMounted(raw);
        co_return std::nullopt;
    }
    co_return DiscoverPathReply::fromJson(reply.map()).path;
}

// ---- listings ----

QCoro::Task<void> DiscoverActions::getDiscoverListingsData(DiscoverScreenModel *discoverModel,
                                                           bool getDataFromCache, bool showLoader,
                                                           bool storeDataInCache)
{
    DiscoverState &s = discoverState();
    // The screen may close during the waits. The QPointer then turns null, which searchText() and
    // the retry below accept.
    QPointer<DiscoverScreenModel> model(discoverModel);
    const quint64 load = ++m_listingLoads;
    // The newest listing load owns the loader, whatever way it ends.
    const DiscoverLoadsLoaderRelease release(&m_listingLoads, load, false);

    // A copy, not a reference: the filters may be replaced while this load waits, and the later
    // steps must describe the request that was sent.
    const DiscoverFiltersModel filters = filtersInForce();
    const bool fromTab = filters.requestInitiatedFromSelectingTab;
    const QString subNoun = discoverLoadsText(filters.subNoun);
    const std::optional<QString> link = linkPath(filters);
    const Pager::Page page = s.takeListingsPage();
    const DiscoverLoadsPageRelease pageRelease(page);

    if (showLoader)
        s.setIsLoading(true);
    s.setSingleEntityViewShowing(false);
    s.setSingleEntityViewAlreadyShown(false);
    const QString tabTitle = s.selectedTabTitle();
    const QString plainTitle = subNoun.isEmpty() ? tabTitle : Formatters::capitalizeString(subNoun);
    // A further page of the same list keeps its titles (no flicker while it loads).
    if (page.first) {
        s.setPageTitle(plainTitle);
        s.setPageSubTitle(QString());
        s.setTimeRankingTitle(QString());
        s.setShowingSearchResults(false);
    }

    // Tab and text are read once, before any wait, so one pair decides the request. wantedReply()
    // later compares this tab with the one selected by then.
    const QString tab = s.selectedTabPathValue();
    const QString search = searchText(model);
    s.setShowingAppLinkingDiscoverData(false);
    const int offset = page.offset;

    Fetch fetch;
    // The order of the branches is the order of precedence: a link beats the tab, and the
    // playlists and favourites tabs beat the standard request. A link load sends neither search
    // text nor paging.
    if (link) {
        s.setShowingAppLinkingDiscoverData(true);
        s.setPageTitle(filters.appLinkingEntityTypeForLoadedKeyword == QStringLiteral("song") ? QStringLiteral("Song")
                                                                                              : QStringLiteral("Album"));
        fetch = co_await fetchLink(DiscoverEndpoints::getListings(), *link, true);
    } else if (isPlaylistsCase(tab, search, fromTab, !subNoun.isEmpty())) {
        s.setPageTitle(QStringLiteral("Playlists"));
        fetch = co_await fetchPaged(DiscoverEndpoints::getPopularPlaylists(), DiscoverEndpoints::getPopularPlaylists(),
                                    page, true, getDataFromCache);
    } else if (isFavoritesCase(tab, search, fromTab, !subNoun.isEmpty())) {
        fetch = co_await fetchPaged(DiscoverEndpoints::getFavoritesFeed(), DiscoverEndpoints::getFavoritesFeed(), page,
                                    true, getDataFromCache);
    } else {
        StandardRequest request = co_await standardRequest(search, page.pageSize, offset, getDataFromCache);
        const std::optional<QString> key = request.key;
        if (!search.isEmpty()) {
            s.setShowingSearchResults(true);
            s.setPageTitle(QStringLiteral("Search Results · ")
                           + (fromTab ? Formatters::capitalizeString(request.noun) : QStringLiteral("All")));
        } else {
            // standardRequest() has waited, so another load may own the key by now, and an
            // overtaken one must not rewrite the titles. Two absent keys match as well, which lets
            // an offline cache read set its titles.
            if (s.latestRequestKey() == key) {
                QString ranking;
                const std::optional<DiscoverPreset> preset = DiscoverPreset::fromJson(filters.standardFilter);
                if (request.filtered && preset)
                    ranking = Formatters::capitalizeString(preset->title);
                s.setTimeRankingTitle(ranking);
            }
        }
        // The guards run on this return too, so the page goes back and the loader is cleared.
        if (!request.readable(getDataFromCache))
            co_return;
        if (search.isEmpty() && s.latestRequestKey() == key) {
            s.setPageSubTitle(discoverLoadsSubTitle(filters));
        }
        // Worked out before the call below, because request is moved away there and its identity
        // goes with it.
        const QString cacheKey = cacheKeyFor(kListingsCacheKey, request.identity);
        fetch = co_await fetchStandard(DiscoverEndpoints::getListings(), std::move(request), page, cacheKey,
                                       getDataFromCache);
        // Nothing was stored but the device is online, so the load runs again from the network.
        // The inner call raises m_listingLoads and so takes over the loader; this load's guard
        // then leaves it alone.
        if (fetch.retryOnline) {
            co_await getDiscoverListingsData(model, false, showLoader, storeDataInCache);
            co_return;
        }
    }

    const std::optional<QJsonObject> reply =
        co_await wantedReply(fetch, QStringLiteral("listings"), storeDataInCache, offset, tab);
    if (!reply)
        co_return;
    // If a newer load has started meanwhile, the loader is its own and stays on.
    if (showLoader && m_listingLoads == load)
        s.setIsLoading(false);
    // A reply without a listings array lands nothing, so the guard gives the page back and the
    // next load asks for it again.
    if (!reply->value(QLatin1String("listings")).isArray())
        co_return;
    const QJsonArray listings = reply->value(QLatin1String("listings")).toArray();
    // A link names one entity: its reply is the whole list.
    if (!s.landListings(page, listings, link.has_value()))
        co_return;
    if (page.first)
        OfflineListingsCachingActions::cacheMusicFromListingsForOfflineAppFunctionality(listings);
    // A later page without counts leaves the sub-nouns as they are, and so does a first page.
    const OrderedJson::Members counts = countsInOrder(*reply, fetch.text);
    if (!counts.isEmpty())
        addSubNouns(page.first, counts);
}

// Each key set here also raises the stamp. A standard load still checking the connection then
// finds its own stamp outdated and does not put its older key back.
void DiscoverActions::storeLatestKey(const std::optional<QString> &key)
{
    ++m_keyStamps;
    discoverState().setLatestRequestKey(key);
}

QCoro::Task<DiscoverActions::Fetch> DiscoverActions::fetchLink(QString endpoint, QString link, bool storeKey)
{
    Fetch fetch;
    // The link itself serves as the key, since a link reply is not paged. No cache key is set, so
    // wantedReply() never stores it.
    fetch.key = link;
    if (storeKey)
        storeLatestKey(fetch.key);
    const ApiMap linkQuery{{QStringLiteral("path"), link}};
    std::tie(fetch.raw, fetch.text) = co_await APIService::getRequestWithText(endpoint, true, linkQuery);
    co_return fetch;
}

QCoro::Task<DiscoverActions::Fetch> DiscoverActions::fetchPaged(QString endpoint, QString keyEndpoint, Pager::Page page,
                                                                bool storeKey, bool getDataFromCache)
{
    const ApiMap paging = discoverLoadsPaging(page);
    Fetch fetch;
    // The key joins an endpoint and the paging, so offsets 0 and 20 of one feed differ. Songs of
    // the playlists tab come from their own endpoint but must carry the listings' key, or
    // wantedReply() would refuse them; hence the separate keyEndpoint.
    fetch.key = keyEndpoint + ApiValue(paging).toJsonText();
    if (storeKey)
        storeLatestKey(fetch.key);
    // These feeds have no stored form: a cache read returns with just its key, and wantedReply()
    // then finds no reply to use.
    if (getDataFromCache)
        co_return fetch;
    std::tie(fetch.raw, fetch.text) = co_await APIService::getRequestWithText(endpoint, true, paging);
    co_return fetch;
}

QCoro::Task<DiscoverActions::Fetch> DiscoverActions::fetchStandard(QString endpoint, StandardRequest request,
                                                                   Pager::Page page, QString cacheKey,
                                                                   bool getDataFromCache)
{
    DiscoverState &s = discoverState();
    Fetch fetch;
    fetch.key = request.key;
    fetch.cacheKey = cacheKey;
    ApiMap params = std::move(request.params);
    // The slash is added here, so a looked-up path "songs/today" is sent as "/songs/today" and an
    // absent path as "/" alone.
    params.set(QStringLiteral("path"), QStringLiteral("/") + request.path.value_or(QString()));
    if (!getDataFromCache) {
        // Count and offset join the parameters here and are not part of cacheKey. One cache entry
        // therefore serves the request whatever the page, which is why just the first page is
        // stored.
        params.set(QStringLiteral("count"), page.pageSize);
        params.set(QStringLiteral("offset"), page.offset);
        std::tie(fetch.raw, fetch.text) = co_await APIService::getRequestWithText(endpoint, true, params);
        co_return fetch;
    }
    // The stored text, so the reply's counts keep their order.
    const std::optional<QString> stored = co_await SharedPreferenceUtils::getJSONTextFromSharedPreferences(cacheKey);
    fetch.raw = SharedPreferenceUtils::decodeJSON(stored.value_or(QString()));
    if (!fetch.raw.isNull() && !fetch.raw.isUndefined()) {
        fetch.text = stored->toUtf8();
        co_return fetch;
    }
    // A retry needs a key that is still the latest and a working connection. The key is compared
    // again after the connection check, because that check waits too. An offline request has no
    // key and so never retries.
    if (fetch.key && s.latestRequestKey() == fetch.key) {
        const bool online = co_await Utils::isDeviceConnectedToInternet();
        fetch.retryOnline = online && s.latestRequestKey() == fetch.key;
    }
    co_return fetch;
}

QCoro::Task<std::optional<QJsonObject>> DiscoverActions::wantedReply(Fetch fetch, QString listKey, bool store,
                                                                     int offset, QString tab)
{
    DiscoverState &s = discoverState();
    // Tested before storing, so an overtaken reply is neither written to the cache nor shown.
    if (fetch.raw.isNull() || fetch.raw.isUndefined() || s.latestRequestKey() != fetch.key)
        co_return std::nullopt;
    const QJsonObject reply = fetch.raw.toObject();
    // Only a first page that carries its list is kept, under its own request.
    if (store && reply.value(listKey).isArray() && offset == 0 && !fetch.cacheKey.isEmpty()) {
        // Text that decodes to an object is stored as received, so a later cache read finds the
        // counts in the same order. Otherwise the parsed value is written.
        if (!fetch.text.isEmpty() && SharedPreferenceUtils::decodeJSON(QString::fromUtf8(fetch.text)).isObject())
            co_await SharedPreferenceUtils::storeJSONTextInSharedPreferences(QString::fromUtf8(fetch.text),
                                                                             fetch.cacheKey);
        else
            co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(fetch.raw, fetch.cacheKey);
    }
    // Asked again because storing waits. The tab is compared as well, since a tab can change
    // before its own load has set a new key.
    if (s.latestRequestKey() != fetch.key || s.selectedTabPathValue() != tab)
        co_return std::nullopt;
    co_return reply;
}

// Works out two texts for one request. The key includes count and offset, the identity does not.
// With a count of 20, offsets 0 and 20 give two keys, so a late first page cannot pass for the
// second, but a single identity, under which the first page is stored.
QCoro::Task<DiscoverActions::StandardRequest> DiscoverActions::standardRequest(QString search, int pageSize, int offset,
                                                                              bool getDataFromCache)
{
    DiscoverState &s = discoverState();
    StandardRequest request;
    request.noun = standardNoun(search);
    request.filtered = search.isEmpty() && s.showFilterButton();
    request.params = standardParameters(search);
    // A copy, so that count and offset shape the key without entering the parameters that
    // fetchStandard() completes later.
    ApiMap keyParams = request.params;
    keyParams.set(QStringLiteral("count"), pageSize);
    keyParams.set(QStringLiteral("offset"), offset);
    request.lookupText = ApiValue(pathLookupParameters(request.noun, request.filtered)).toJsonText();
    request.identity = request.lookupText + ApiValue(request.params).toJsonText();
    const QString noun = request.noun;
    if (!search.isEmpty()) {
        // A search sets its key before the lookup and without asking about the connection. The
        // lookup goes out unfiltered, in step with lookupText, because filtered is false whenever
        // there is a text.
        request.key = request.lookupText + ApiValue(keyParams).toJsonText();
        storeLatestKey(request.key);
        request.path = co_await getUrlPathFromFilters(noun, false);
    } else {
        // The key is this request's from its start: a load begun earlier
        // whose lookup ends later must not take it back.
        const quint64 stamp = ++m_keyStamps;
        bool offline = false;
        if (getDataFromCache)
            offline = !(co_await Utils::isDeviceConnectedToInternet());
        request.onlineForCache = !offline;
        // Offline the key stays absent and no path is looked up. The stored copy is found through
        // the identity, which needs neither.
        if (!offline)
            request.key = request.lookupText + ApiValue(keyParams).toJsonText();
        // Example: this load takes stamp 7 and waits for the connection check while a newer one
        // takes 8 and sets its key. Back here 8 != 7, so the newer key stays. The network form
        // does not wait before this line and sets its key at once.
        if (m_keyStamps == stamp)
            s.setLatestRequestKey(request.key);
        if (!offline) {
            const bool filtered = request.filtered;
            request.path = co_await getUrlPathFromFilters(noun, filtered);
        }
        // Cleared after key and identity were made from the full set, so those still tell presets
        // apart although the request itself carries none of these parameters.
        if (!request.filtered)
            request.params = ApiMap{};
    }
    co_return request;
}

// ---- playable songs ----

QCoro::Task<void> DiscoverActions::getPlayableDiscoverSongs(DiscoverScreenModel *discoverModel,
                                                            bool getDataFromCache, bool storeDataInCache)
{
    DiscoverState &s = discoverState();
    QPointer<DiscoverScreenModel> model(discoverModel);
    // Counted apart from the listings loads, so each kind clears its own loader.
    const quint64 load = ++m_playableLoads;
    const DiscoverLoadsLoaderRelease release(&m_playableLoads, load, true);

    s.setIsLoadingPlayableEntities(true);
    const DiscoverFiltersModel filters = filtersInForce();
    const bool fromTab = filters.requestInitiatedFromSelectingTab;
    const QString subNoun = discoverLoadsText(filters.subNoun);
    const std::optional<QString> link = linkPath(filters);
    const QString tab = s.selectedTabPathValue();
    const QString search = searchText(model);
    // The songs of the page the listings load asks for.
    const Pager::Page page = s.currentPage();
    const DiscoverLoadsPlayableRelease playableRelease(page);
    const int offset = page.offset;

    Fetch fetch;
    if (link) {
        // The last argument is false because the listings load of the same link sets the key; this
        // load just compares against it.
        fetch = co_await fetchLink(DiscoverEndpoints::getPlayableDiscoverSongs(), *link, false);
    } else if (isPlaylistsCase(tab, search, fromTab, false)) {
        // A sub-noun changes the tab's listings, not its songs.
        fetch = co_await fetchPaged(DiscoverEndpoints::getPlayableDiscoverPlaylistsSongs(),
                                    DiscoverEndpoints::getPopularPlaylists(), page, false, getDataFromCache);
    } else if (isFavoritesCase(tab, search, fromTab, !subNoun.isEmpty())) {
        // The favourites feed is not asked for songs. Returning runs both guards, which clear the
        // loader and let the songs of later pages show.
        co_return;
    } else {
        // Uses the same text, page and filters as the listings request begun with it, so it
        // arrives at the same key and the two loads do not overtake each other. The path is looked
        // up once more for this load.
        StandardRequest request = co_await standardRequest(search, page.pageSize, offset, getDataFromCache);
        if (!request.readable(getDataFromCache))
            co_return;
        const QString cacheKey = cacheKeyFor(kPlayableSongsCacheKey, request.identity);
        fetch = co_await fetchStandard(DiscoverEndpoints::getPlayableDiscoverSongs(), std::move(request), page,
                                       cacheKey, getDataFromCache);
        // The inner call raises m_playableLoads and so takes over the loader, as in the listings
        // retry.
        if (fetch.retryOnline) {
            co_await getPlayableDiscoverSongs(model, false, storeDataInCache);
            co_return;
        }
    }

    const std::optional<QJsonObject> reply =
        co_await wantedReply(fetch, QStringLiteral("playable_entities"), storeDataInCache, offset, tab);
    // A refused reply and one without usable entities end alike: nothing lands, and the page guard
    // frees the songs waiting behind this page.
    const std::optional<PlayPage> entities = reply ? PlayableEntitiesReply::fromJson(*reply).entities : std::nullopt;
    if (!entities)
        co_return;
    s.landPlayable(page, *entities);
}

// ---- sub-nouns, suggestions, defaults ----

OrderedJson::Members DiscoverActions::countsInOrder(const QJsonObject &reply, const QByteArray &text)
{
    if (!reply.value(QLatin1String("counts")).isObject())
        return {};
    // QJsonObject sorts its keys, so the order is read from the text again. {"songs": 3, "albums":
    // 2} keeps songs first when taken from the text; the fallback below gives albums first.
    if (!text.isEmpty()) {
        if (const std::optional<OrderedJson::Members> members = OrderedJson::objectMembers(text, {QStringLiteral("counts")}))
            return *members;
    }
    OrderedJson::Members members;
    const QJsonObject counts = reply.value(QLatin1String("counts")).toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        members.append({it.key(), it.value()});
    return members;
}

// The first page replaces the list; a later one appends the names not yet listed and leaves known
// counts as they are. With songs 3 listed, a second page holding songs 1 and albums 2 gives songs
// 3, albums 2.
void DiscoverActions::addSubNouns(bool isFirstPage, const OrderedJson::Members &counts)
{
    const QJsonArray old = FiltersState::instance().discoverSubNounsList();
    const QStringList oldNames = discoverSubNounNames(old);
    const QSet<QString> listed(oldNames.begin(), oldNames.end());
    QJsonArray added;
    for (const auto &[name, count] : counts) {
        if (!isFirstPage && listed.contains(name))
            continue;
        added.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("count"), count}});
    }
    if (isFirstPage) {
        FiltersState::instance().setDiscoverSubNounsList(added);
        return;
    }
    QJsonArray all = old;
    for (const QJsonValue &entry : added)
        all.append(entry);
    FiltersState::instance().setDiscoverSubNounsList(all);
}

QCoro::Task<void> DiscoverActions::getDiscoverFilters(bool getDataFromCache, bool storeDataInCache)
{
    DiscoverState &s = discoverState();
    s.setLoadingDropupFilters(true);
    const ApiMap params{{QStringLiteral("info"), QStringList{QStringLiteral("instruments"), QStringLiteral("genres"),
                                                             QStringLiteral("locations")}}};
    QJsonValue raw;
    if (getDataFromCache) {
        raw = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(kFiltersCacheKey);
        // The network run started here is not awaited and is told not to store its reply, so the
        // loading flag stays on past this return.
        if (raw.isNull() || raw.isUndefined()) {
            // That run clears the flag.
            getDiscoverFilters(false, false);
            co_return;
        }
    } else {
        raw = co_await APIService::getRequest(SuggestionEndpoints::getAutocomplete(), false, params);
    }
    const ApiReply reply(raw);
    if (reply.success()) {
        if (storeDataInCache)
            co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(raw, kFiltersCacheKey);
        const DiscoverSuggestionsReply suggestions = DiscoverSuggestionsReply::fromJson(raw.toObject());
        // A group the reply lacks keeps the lists it had. The top list is the first five names in
        // the order received; with three genres it holds all three.
        auto apply = [](const std::optional<QStringList> &all, void (DiscoverState::*setAll)(const QStringList &),
                        void (DiscoverState::*setTop)(const QStringList &)) {
            if (!all)
                return;
            (DiscoverState::instance().*setAll)(*all);
            (DiscoverState::instance().*setTop)(all->mid(0, 5));
        };
        apply(suggestions.locations, &DiscoverState::setAllLocationsList, &DiscoverState::setTopLocationsList);
        apply(suggestions.genres, &DiscoverState::setAllGenresList, &DiscoverState::setTopGenresList);
        apply(suggestions.instruments, &DiscoverState::setAllInstrumentsList, &DiscoverState::setTopInstrumentsList);
    } else if (reply.message().isValid() && s.isDiscoverScreenMounted()) {
        reply.showErrorToast(5000, QVariant(), QStringLiteral("Error"));
    }
    // Reached after success and failure alike, so an error does not leave the filter sheet
    // loading.
    s.setLoadingDropupFilters(false);
}

// Puts back the filters of a plain tab view. Because requestInitiatedFromSelectingTab is true,
// standardNoun() keeps the tab's noun even while the header bar holds a text.
void DiscoverActions::setDefaultFilters(bool shouldNotifyListeners)
{
    DiscoverState &s = discoverState();
    DiscoverFiltersModel filters;
    filters.standardFilter = discoverLoadsTodayFilter();
    filters.enforceHasMusic = true;
    filters.requestInitiatedFromSelectingTab = true;
    filters.hasAppLinkingSongOrAlbumFilters = false;
    filters.hasStandardAppLinkingDiscoverFilters = false;
    // A link waiting to be opened is carried over into the defaults. Without these three values
    // linkPath() would find nothing and the ordinary listing would load in its place.
    if (const std::optional<DiscoverFiltersModel> &link = s.appLinkingDiscoverFiltersModel()) {
        filters.appLinkingEntityKeywordToLoad = link->appLinkingEntityKeywordToLoad;
        filters.appLinkingEntityTypeForLoadedKeyword = link->appLinkingEntityTypeForLoadedKeyword;
        filters.appLinkingEntityOwnerProfileKeyword = link->appLinkingEntityOwnerProfileKeyword;
    }
    s.setLocalDiscoverFiltersModel(filters, shouldNotifyListeners);
}
