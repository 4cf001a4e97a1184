/*
 * Turns a preselected marker, point or place name, taps on the map, sub-noun chips and the filters
 * sheet into one filter set, and loads the listings and playable songs for it. A changed set goes
 * through setSelectedFilters into loadListings, which starts both loads over one shared pager;
 * each load asks the server for a path before its own request. Since the screen can go away during
 * a wait, the loads check that it still exists before they touch it again. Preselection waits for
 * both the first frame and the map, whichever comes last.
 */
#include "pages/discover/vector_map_screen/vector_map_screen_model.h"

#include "common/constants/constants.h"
#include "common/models/discover_values.h"
#include "common/models/json_fields.h"
#include "common/models/reply_values.h"
#include "common/notifiers/filters_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/ordered_json.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_preferences.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/music/listings_model.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/view_registry.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSet>

namespace {

// Folds an empty text into "no value", so callers test once and never send or show an empty
// filter.
std::optional<QString> vectorMapNonEmpty(const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        return text;
    return std::nullopt;
}


} // namespace

VectorMapPageContext::VectorMapPageContext(VectorMapScreenModel *screen) : ListingPageContext(screen), m_screen(screen) {}

PlayPage VectorMapPageContext::playableEntities() const { return m_screen->playable(); }

QCoro::Task<PlayPage> VectorMapPageContext::loadMoreForPlayer()
{
    QPointer<VectorMapScreenModel> screen(m_screen);
    const PlayPage list = co_await screen->loadMoreDataForPlayer();
    co_return list;
}

VectorMapScreenModel::VectorMapScreenModel(QObject *parent)
    : ArtistsMapState(kInitialZoom, parent), m_listings(new ListingsModel(this)), m_pageContext(new VectorMapPageContext(this))
{
    // Set here because the first loads can run before setDefaultFilters has replaced this filter
    // set.
    m_filters.enforceHasMusic = true;
    m_filters.requestInitiatedFromSelectingTab = true;
    // No end of the list: each arrival at the end asks for the next page.
    m_paged.setEndsAtEmptyPage(false);
    // The list may ask for more only while no load with a loader runs and the pager has not ended;
    // loadMoreData checks the loading flag again itself.
    m_listings->setMoreSource([this] { return !m_isLoading && !m_paged.ended(); }, [this] { loadMoreData(); });
    // The player's view of this page follows the same signal as the listings, so a landed song
    // page reaches it without a signal of its own.
    connect(this, &VectorMapScreenModel::listingsStateChanged, m_pageContext, &ListingPageContext::playableEntitiesChanged);
}

void VectorMapScreenModel::setPreselectedMarkerJSON(const QVariant &v)
{
    const QJsonValue marker = MediaSheet::toJson(v);
    // A marker opens the listings of its name; one without a name opens nothing.
    const std::optional<QString> name =
        marker.isObject() ? std::optional<QString>(JsonFields::textOr(marker.toObject().value(QLatin1String("name"))))
                          : std::nullopt;
    // Markers are compared by name alone: a marker with the same name and other fields changes
    // nothing and emits nothing.
    if (name == m_preselectedMarkerName)
        return;
    m_preselectedMarkerParam = name ? QVariant(marker.toObject().toVariantMap()) : QVariant();
    m_preselectedMarkerName = name;
    // Before initialization the first-frame work reads the values directly, so the flag stays
    // false. Later changes raise it for routeParametersUpdated to consume.
    m_parametersDirty = isInitialized();
    Q_EMIT parametersChanged();
}

void VectorMapScreenModel::setPreselectedRegionLatLngJSON(const QVariant &v)
{
    const QJsonValue point = MediaSheet::toJson(v);
    // Anything that is not an object, or does not read as a point, counts as no point and clears
    // an earlier one.
    const std::optional<MapPoint> read = point.isObject() ? MapPoint::fromJson(point.toObject()) : std::nullopt;
    if (read == m_preselectedPoint)
        return;
    m_preselectedRegionParam = read ? QVariant(point.toObject().toVariantMap()) : QVariant();
    m_preselectedPoint = read;
    m_parametersDirty = isInitialized();
    Q_EMIT parametersChanged();
}

void VectorMapScreenModel::setPreselectedLocationName(const QString &v)
{
    if (v == m_preselectedLocationParam)
        return;
    m_preselectedLocationParam = v;
    m_parametersDirty = isInitialized();
    Q_EMIT parametersChanged();
}

QString VectorMapScreenModel::title() const
{
    const std::optional<QString> noun = vectorMapNonEmpty(m_filters.subNoun);
    return noun ? Formatters::capitalizeString(*noun) : QStringLiteral("Artists Map");
}

QString VectorMapScreenModel::locationName() const { return discoverLocationName(m_filters.locationFilter); }

// Joins the preset's title and the summary of genre and instrument, with the dot only when both
// exist. A preset shown as "Today" with the summary "Jazz · Piano" gives "Today · Jazz · Piano";
// with no preset the summary stands alone.
QString VectorMapScreenModel::filtersLine() const
{
    const std::optional<DiscoverPreset> standard = DiscoverPreset::fromJson(m_filters.standardFilter);
    const QString preset = standard ? Formatters::capitalizeString(standard->title) : QString();
    if (!preset.isEmpty() && !m_summary.isEmpty())
        return preset + QStringLiteral(" · ") + m_summary;
    return preset.isEmpty() ? m_summary : preset;
}

// An empty list counts as empty only once loading is over, so the message does not flash while the
// first page is on its way.
bool VectorMapScreenModel::showEmptyState() const { return !m_isLoading && m_listings->count() == 0; }

// A first load fills the page with the default count. A later page adds just three placeholders in
// list mode, or one row's worth in the grid: with 4 columns, 4 tiles.
int VectorMapScreenModel::placeholderCount() const
{
    if (!m_isLoading)
        return 0;
    if (m_listMode)
        return m_listings->count() > 0 ? 3 : m_defaultListingsCount;
    return m_listings->count() > 0 ? Utils::calculateListingGridCrossAxisCount() : m_defaultListingsCount;
}

void VectorMapScreenModel::initState(QObject *context)
{
    ArtistsMapState::initState(context);
    QPointer<VectorMapScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (!self || !self->isLive())
            return;
        self->m_defaultListingsCount = Utils::calculateDefaultListingsCountForGrid();
        // With any parameter given, these unfiltered loads are skipped, because applyPreselection
        // starts the load for the chosen place instead.
        const bool noParameters = !self->m_preselectedMarkerName && !self->m_preselectedPoint
                                  && self->m_preselectedLocationParam.isEmpty();
        if (noParameters) {
            self->getDiscoverListingsData();
            self->getPlayableDiscoverSongs();
        }
        self->m_firstFrameDone = true;
        // A map drawn before this frame's work waited for it: the loads above
        // take the filter set as created, the defaults come after them.
        if (std::exchange(self->m_mapReadyWaiting, false))
            self->applyPreselection();
    }, this);
}

void VectorMapScreenModel::startCoordinatesLoad() { getMapCoordinates(); }

QCoro::Task<void> VectorMapScreenModel::getMapCoordinates()
{
    QPointer<VectorMapScreenModel> self(this);
    setCoordinatesLoading(true);
    const std::optional<QJsonObject> reply = co_await fetchCoordinates();
    if (!self || !isLive())
        co_return;
    // A missing reply leaves the map data as it was; the loading flag is cleared either way.
    if (reply)
        setMapData(*reply);
    setCoordinatesLoading(false);
}

void VectorMapScreenModel::mapReadyHook()
{
    // The map can be ready before the first-frame work has run. The flag then hands the
    // preselection over to that work, which keeps its loads ahead of the new defaults.
    if (!m_firstFrameDone) {
        m_mapReadyWaiting = true;
        return;
    }
    applyPreselection();
}

// Marker wins over point, and point over location name. The branches put their loads off to a
// later frame, so setDefaultFilters at the end still runs before them, and the loads build on the
// defaults rather than being overwritten by them.
void VectorMapScreenModel::applyPreselection()
{
    if (m_preselectedMarkerName) {
        openMarker(*m_preselectedMarkerName);
    } else if (m_preselectedPoint) {
        onPolygonTap(m_preselectedPoint->latitude, m_preselectedPoint->longitude);
    } else if (!m_preselectedLocationParam.isEmpty()) {
        // Must be set before setDefaultFilters below, which copies it into the location filter
        // that the deferred load then uses.
        m_preselectedLocationName = m_preselectedLocationParam;
        QPointer<VectorMapScreenModel> self(this);
        FrameScheduler::afterFrame([self] {
            if (self && self->isLive())
                self->loadListings();
        }, this);
    }
    setDefaultFilters();
}

void VectorMapScreenModel::routeParametersUpdated()
{
    if (!isLive())
        return;
    // Measured again on every update, even when no parameter changed, so the next reload or
    // refresh asks for pages that fit the current grid.
    m_defaultListingsCount = Utils::calculateDefaultListingsCountForGrid();
    // Several parameters changed together raise one flag, so they lead to a single preselection.
    if (!std::exchange(m_parametersDirty, false))
        return;
    QPointer<VectorMapScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && self->isLive())
            self->applyPreselection();
    }, this);
}

// Copies the current filters and drops what an opened link had put there. Location, genre,
// instrument, preset and sub-noun carry over, so a caller changes just the one field it is about.
DiscoverFiltersModel VectorMapScreenModel::tabSelectedCopy() const
{
    DiscoverFiltersModel next = m_filters;
    next.requestInitiatedFromSelectingTab = true;
    next.hasAppLinkingSongOrAlbumFilters = false;
    next.hasStandardAppLinkingDiscoverFilters = false;
    next.appLinkingEntityKeywordToLoad.reset();
    next.appLinkingEntityTypeForLoadedKeyword.reset();
    next.appLinkingEntityOwnerProfileKeyword.reset();
    next.selectedAppLinkingDiscoverTab = QJsonValue::Undefined;
    next.appLinkingDiscoverSearchTerm.reset();
    return next;
}

void VectorMapScreenModel::setDefaultFilters()
{
    DiscoverFiltersModel defaults;
    // The first preset whose time is "today" becomes the default; if there is none, the standard
    // filter stays unset.
    for (const DiscoverPreset::Entry &entry : DiscoverPreset::all()) {
        if (entry.preset.time == QLatin1String("today")) {
            defaults.standardFilter = entry.json;
            break;
        }
    }
    if (m_preselectedLocationName)
        defaults.locationFilter = *m_preselectedLocationName;
    defaults.enforceHasMusic = true;
    defaults.requestInitiatedFromSelectingTab = true;
    // Assigned directly rather than through setSelectedFilters, so setting the defaults starts no
    // load. Callers that need listings start them themselves.
    m_filters = defaults;
    m_summary.clear();
    // The shared state must match this set, since openFiltersDropup reads it back once the sheet
    // closes.
    FiltersState::instance().setMapPageFiltersModel(m_filters);
    Q_EMIT filtersChanged();
}

// Picking the chip that is already selected still gives the haptic tap, but setSelectedFilters
// finds no difference and loads nothing.
void VectorMapScreenModel::selectSubNoun(const QString &name)
{
    if (!isLive())
        return;
    HapticFeedback::instance().lightImpact();
    DiscoverFiltersModel next = tabSelectedCopy();
    next.subNoun = name;
    FiltersState::instance().setMapPageFiltersModel(next);
    setSelectedFilters(next);
}

void VectorMapScreenModel::loadLocationListings(const QString &name)
{
    QPointer<VectorMapScreenModel> self(this);
    FrameScheduler::afterFrame([self, name] {
        if (!self || !self->isLive())
            return;
        // The copy is taken inside the frame callback, not when the tap arrives, so defaults set
        // in between by applyPreselection are part of it.
        DiscoverFiltersModel next = self->tabSelectedCopy();
        next.locationFilter = name;
        FiltersState::instance().setMapPageFiltersModel(next);
        self->setSelectedFilters(next);
    }, this);
}

void VectorMapScreenModel::onMarkerTap(const MapMarker &marker) { openMarker(marker.name); }

void VectorMapScreenModel::openMarker(const QString &name)
{
    if (!isLive() || name.isEmpty())
        return;
    HapticFeedback::instance().lightImpact();
    loadLocationListings(name);
}

// Looks up the region under the point and loads the listings of its name. A lookup that yields an
// empty name changes nothing.
void VectorMapScreenModel::onPolygonTap(double latitude, double longitude)
{
    if (!isLive())
        return;
    QPointer<VectorMapScreenModel> self(this);
    findRegion(latitude, longitude, [self](int, const QString &name) {
        if (self && !name.isEmpty())
            self->loadLocationListings(name);
    });
}

void VectorMapScreenModel::setSelectedFilters(const DiscoverFiltersModel &next)
{
    if (!isLive())
        return;
    // QJsonDocument takes only an object or an array at its root, so the value is wrapped in an
    // array to get comparable text for any kind of value.
    const auto jsonText = [](const QJsonValue &v) { return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact); };
    // An unset genre, instrument or sub-noun equals an empty one, and locations are compared by
    // name. Fields left out here, such as those of an opened link, do not cause a reload by
    // themselves.
    if (jsonText(next.standardFilter) == jsonText(m_filters.standardFilter)
        && discoverLocationName(next.locationFilter) == discoverLocationName(m_filters.locationFilter)
        && next.genreFilter.value_or(QString()) == m_filters.genreFilter.value_or(QString())
        && next.instrumentFilter.value_or(QString()) == m_filters.instrumentFilter.value_or(QString())
        && next.subNoun.value_or(QString()) == m_filters.subNoun.value_or(QString())
        && next.enforceHasMusic == m_filters.enforceHasMusic)
        return;
    // The summary holds genre first, then instrument: "Jazz" and "Piano" give "Jazz · Piano", and
    // "Piano" alone gives "Piano".
    QStringList parts;
    if (vectorMapNonEmpty(next.genreFilter))
        parts.append(*next.genreFilter);
    if (vectorMapNonEmpty(next.instrumentFilter))
        parts.append(*next.instrumentFilter);
    m_summary = parts.join(QStringLiteral(" · "));
    // Must be stored before loadListings, because the requests are built from m_filters.
    m_filters = next;
    Q_EMIT filtersChanged();
    loadListings();
}

// Starts over for the current filters. The pager begins its new list before the loads start, so
// replies to earlier requests are recognised as stale, and the rows are emptied at once so that
// placeholders take their place.
void VectorMapScreenModel::loadListings()
{
    m_paged.setPageSize(m_defaultListingsCount);
    m_paged.startNewList();
    m_listings->setItems({});
    Q_EMIT listingsStateChanged();
    getDiscoverListingsData();
    getPlayableDiscoverSongs();
}

// Asks the server for the path that stands for the current filters. The noun is always sent, the
// others only when they have a value. It is taken by value because the coroutine may outlive the
// caller's text. No value comes back when the request fails or the screen is gone.
QCoro::Task<std::optional<QString>> VectorMapScreenModel::getUrlPathFromFilters(QString noun)
{
    QPointer<VectorMapScreenModel> self(this);
    ApiMap params{{QStringLiteral("noun"), noun}};
    const QString location = locationName();
    if (!location.isEmpty())
        params.set(QStringLiteral("location"), location);
    if (const auto genre = vectorMapNonEmpty(m_filters.genreFilter))
        params.set(QStringLiteral("genre"), *genre);
    if (const auto instrument = vectorMapNonEmpty(m_filters.instrumentFilter))
        params.set(QStringLiteral("instrument"), *instrument);
    const ApiReply reply(co_await APIService::getRequest(DiscoverEndpoints::getUrlPathFromFilters(), true, params));
    if (!self)
        co_return std::nullopt;
    if (reply.success()) {
        co_return DiscoverPathReply::fromJson(reply.map()).path;
    }
    // The error toast shows only while the screen is live; the caller learns of the failure from
    // the missing value.
    if (isLive())
        reply.showErrorToast(5000, QVariant(), QStringLiteral("Error"));
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiMap>> VectorMapScreenModel::getDiscoverRequestParams(Pager::Page page)
{
    QPointer<VectorMapScreenModel> self(this);
    // QCoro tasks run at once up to their first wait, so this copy holds the filters as they were
    // when the load began, even if they change while the path is fetched.
    const DiscoverFiltersModel filters = m_filters;
    const int count = page.pageSize;
    const int offset = page.offset;
    // Without a chosen sub-noun the map asks for artists.
    const std::optional<QString> path = co_await getUrlPathFromFilters(
        vectorMapNonEmpty(filters.subNoun).value_or(QStringLiteral("artists")));
    if (!self || !path)
        co_return std::nullopt;
    ApiMap params;
    // Only the ranking and the time of the preset: the has-flags are discover's own.
    // A preset without one holds null there, which is no value to send.
    if (const std::optional<DiscoverPreset> preset = DiscoverPreset::fromJson(filters.standardFilter)) {
        if (preset->ranking)
            params.set(QStringLiteral("ranking"), *preset->ranking);
        if (preset->time)
            params.set(QStringLiteral("time"), *preset->time);
    }
    params.set(QStringLiteral("enforce_has_music"), filters.enforceHasMusic);
    // The path is sent with a leading slash: "artists/jazz" goes out as "/artists/jazz".
    params.set(QStringLiteral("path"), QStringLiteral("/") + *path);
    params.set(QStringLiteral("count"), count);
    params.set(QStringLiteral("offset"), offset);
    co_return params;
}

// Loads one page of listings. A pull to refresh passes false, which keeps m_isLoading and with it
// the placeholders out of the refresh.
QCoro::Task<void> VectorMapScreenModel::getDiscoverListingsData(bool showLoader)
{
    QPointer<VectorMapScreenModel> self(this);
    if (showLoader) {
        m_isLoading = true;
        Q_EMIT listingsStateChanged();
        m_listings->moreAvailabilityChanged();
    }
    // Taken before the first wait, so the page belongs to this call and callers can start the
    // songs' load right after it.
    const Pager::Page page = m_paged.takeListingsPage();
    const std::optional<ApiMap> params = co_await getDiscoverRequestParams(page);
    if (!self || !isLive())
        co_return;
    ApiReply reply(QJsonValue::Undefined);
    QByteArray text;
    if (params) {
        QJsonValue raw;
        // The raw text is kept beside the parsed value because QJsonObject sorts its keys, which
        // would lose the order of the counts read below.
        std::tie(raw, text) = co_await APIService::getRequestWithText(DiscoverEndpoints::getListings(), true, *params);
        reply = ApiReply(raw);
    }
    if (!self || !isLive())
        co_return;
    // A reload for another filter set makes this load stale.
    if (!m_paged.isCurrentGeneration(page))
        co_return;
    const DiscoverListingsReply listings = DiscoverListingsReply::fromJson(reply.map());
    if (listings.listings) {
        if (const std::optional<PagedJsonList::Landed> landed = m_paged.landListings(page, *listings.listings)) {
            // A page that starts the list replaces the rows; a later one appends only what it
            // added, so rows already shown are not rebuilt.
            if (landed->replaced)
                m_listings->setItems(m_paged.listings());
            else if (landed->added > 0)
                m_listings->append(m_paged.addedListings(*landed));
            // The chips in the order the reply gives its counts.
            QStringList names = listings.subNouns;
            if (const std::optional<OrderedJson::Members> counts =
                    OrderedJson::objectMembers(text, {QStringLiteral("counts")}))
                names = OrderedJson::keys(*counts);
            // The chips start afresh together with the rows; later pages can only add to them.
            addSubNouns(names, landed->replaced);
        }
    } else {
        // No list: the loader goes and the same page is asked for again.
        m_paged.failListings(page);
    }
    if (showLoader)
        m_isLoading = false;
    // Sent on success and failure alike, since the loader and the empty message depend on it as
    // much as the rows do.
    Q_EMIT listingsStateChanged();
    m_listings->moreAvailabilityChanged();
}

QCoro::Task<void> VectorMapScreenModel::getPlayableDiscoverSongs()
{
    QPointer<VectorMapScreenModel> self(this);
    // Reads the current page without taking it, so the songs ask for the same offset as the
    // listings load started just before.
    const Pager::Page page = m_paged.currentPage();
    const std::optional<ApiMap> params = co_await getDiscoverRequestParams(page);
    if (!self || !isLive())
        co_return;
    ApiReply reply(QJsonValue::Undefined);
    if (params)
        reply = ApiReply(co_await APIService::getRequest(DiscoverEndpoints::getPlayableDiscoverSongs(), true, *params));
    if (!self || !isLive())
        co_return;
    const std::optional<PlayPage> entities = PlayableEntitiesReply::fromJson(reply.map()).entities;
    // Songs that did not come let the later pages' songs show.
    const bool changed = entities ? m_paged.landPlayable(page, *entities) : m_paged.failPlayable(page);
    if (changed)
        Q_EMIT listingsStateChanged();
}

// Adds names not yet present and keeps their order. With chips "artists, songs" and the names
// "songs, albums", the result is "artists, songs, albums"; when clearing it is "songs, albums".
void VectorMapScreenModel::addSubNouns(const QStringList &names, bool clearList)
{
    QStringList next = clearList ? QStringList() : m_subNouns;
    for (const QString &name : names) {
        if (!next.contains(name))
            next.append(name);
    }
    m_subNouns = next;
}

void VectorMapScreenModel::loadMoreData()
{
    // advancePage comes last because it moves the pager: a call turned away by the earlier checks
    // must not skip a page.
    if (!isLive() || m_isLoading || !m_paged.advancePage())
        return;
    Q_EMIT listingsStateChanged();
    getDiscoverListingsData();
    getPlayableDiscoverSongs();
}

// Gives the player its list after one more page. Only the songs are awaited, while the listings
// finish on their own. If a load is running or no page can be taken, the list comes back as it
// stands.
QCoro::Task<PlayPage> VectorMapScreenModel::loadMoreDataForPlayer()
{
    QPointer<VectorMapScreenModel> self(this);
    if (isLive() && !m_isLoading && m_paged.advancePage()) {
        Q_EMIT listingsStateChanged();
        // The listings load takes the page first: the songs follow it.
        getDiscoverListingsData();
        co_await getPlayableDiscoverSongs();
        if (!self)
            co_return PlayPage();
    }
    co_return m_paged.playable();
}

QCoro::Task<void> VectorMapScreenModel::refresh()
{
    QPointer<VectorMapScreenModel> self(this);
    HapticFeedback::instance().lightImpact();
    m_paged.setPageSize(m_defaultListingsCount);
    // Paging restarts but the rows are not emptied here, unlike in loadListings, so the old
    // listings stay visible until the first page arrives.
    m_paged.restartPaging();
    m_refreshing = true;
    Q_EMIT listingsStateChanged();
    // The two loads run one after the other, and m_refreshing stays true until both are done, so
    // the refresh indicator covers them together.
    co_await getDiscoverListingsData(false);
    if (!self)
        co_return;
    co_await getPlayableDiscoverSongs();
    if (!self)
        co_return;
    m_refreshing = false;
    Q_EMIT listingsStateChanged();
}

QCoro::QmlTask VectorMapScreenModel::handlePullToRefresh() { return refresh(); }

void VectorMapScreenModel::toggleListingsViewStyle()
{
    if (!isLive())
        return;
    // The placeholder count depends on this mode, so the signal follows the switch; the choice is
    // also stored as a preference.
    m_listMode = !m_listMode;
    Q_EMIT listingsStateChanged();
    Utils::setListingMode(m_listMode);
}

void VectorMapScreenModel::openFiltersDropup()
{
    if (!isLive())
        return;
    HapticFeedback::instance().lightImpact();
    // The filters sheet is discover's; without it there is nothing to open.
    const QString sheet = QStringLiteral("DiscoverFiltersDropupWidget");
    if (!ViewRegistry::instance().contains(sheet))
        return;
    QPointer<VectorMapScreenModel> self(this);
    const DropupWidget widget = DropupWidget::named(
        sheet, {{QStringLiteral("filtersModel"), QVariant::fromValue(m_filters)}, {QStringLiteral("forMapPage"), true}});
    // The lambda takes its values as parameters, not captures: the closure is gone after the first
    // wait, while parameters live on in the coroutine.
    [](QPointer<VectorMapScreenModel> self, DropupWidget widget) -> QCoro::Task<void> {
        // The sheet may take up to 85 percent of the window's height: 680 in a window 800 high.
        co_await DropupUtils::showDropup(widget, self->view(), 0.85 * WindowMetrics::instance().windowSize().height());
        if (!self || !self->isLive())
            co_return;
        // The sheet's result is read from the shared state. If it was closed without a change,
        // setSelectedFilters sees equal filters and does not reload.
        if (const auto stored = FiltersState::instance().mapPageFiltersModel())
            self->setSelectedFilters(*stored);
    }(self, widget);
}

void VectorMapScreenModel::playButtonTapped()
{
    if (!isLive())
        return;
    HapticFeedback::instance().lightImpact();
    MusicPlayState &player = MusicPlayState::instance();
    const bool hasSong = player.hasCurrentSong();
    // Songs started on the discover page carry the same page type, so the button pauses or resumes
    // those too instead of starting this page's list.
    if (hasSong && player.playPageType() == QStringLiteral("discover")) {
        PlayerActions::playOrPauseSong();
        return;
    }
    [](QPointer<VectorMapScreenModel> self) -> QCoro::Task<void> {
        // Marks the time from the tap until playPageSongs has finished, with a signal at both ends
        // so the button can follow it.
        self->m_startingPlayback = true;
        Q_EMIT self->listingsStateChanged();
        // The player may ask for more long after the page has closed; it then gets an empty page.
        MusicPlayState::LoadMoreFn more = [self]() -> QCoro::Task<PlayPage> {
            if (!self)
                co_return PlayPage();
            co_return co_await self->loadMoreDataForPlayer();
        };
        co_await PlayerActions::playPageSongs(self->m_paged.playable(), more,
                                              QStringLiteral("discover"));
        if (!self)
            co_return;
        self->m_startingPlayback = false;
        Q_EMIT self->listingsStateChanged();
    }(QPointer<VectorMapScreenModel>(this));
}
