/*
 * Keeps what discover shows and turns changes to it into signals. Paging is left to the
 * PagedListings member, which decides whether a reply still counts; the methods here pass its
 * verdict on to the caller and pick the signals that fit. A load takes a page from
 * takeListingsPage() and must bring that same page back to landListings() or failListings(), and
 * for its songs to landPlayable() or failPlayable(). Views can follow the specific signals for
 * lists and filters, or notified() for the rest.
 */
#include "common/notifiers/discover_state.h"

#include "common/constants/constants.h"

#include <QJSEngine>

DiscoverState &DiscoverState::instance()
{
    static DiscoverState *s = new DiscoverState;
    return *s;
}

DiscoverState *DiscoverState::create(QQmlEngine *, QJSEngine *)
{
    // One instance for every engine of the process; no engine may delete it.
    DiscoverState *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

DiscoverState::DiscoverState()
{
    // Discover has no end of its own: an empty page leaves the next arrival
    // at the end asking again.
    m_paged.setEndsAtEmptyPage(false);
    // Goes through the setter so that the raw tab and its parsed form are both filled.
    setSelectedTab(DiscoverConstants::allTabs().first().toObject());
    restartPaging();
}

void DiscoverState::setBuildContext(QObject *context)
{
    // Held weakly: once the screen is destroyed, isDiscoverScreenMounted() turns false without a
    // call here.
    m_buildContext = context;
    Q_EMIT notified();
}

void DiscoverState::startNewList()
{
    // The size goes in before the start, so that the new list begins with the default count in
    // force.
    m_paged.setPageSize(m_defaultListingsCount);
    m_paged.startNewList();
    Q_EMIT notified();
    Q_EMIT listingsChanged();
    Q_EMIT playableEntitiesChanged();
}

void DiscoverState::restartPaging()
{
    m_paged.setPageSize(m_defaultListingsCount);
    // Neither list signal follows, because what is shown has not changed yet; landListings()
    // reports the replacement when page one arrives.
    m_paged.restartPaging();
    Q_EMIT notified();
}

bool DiscoverState::advancePage()
{
    // False tells the caller that there is no page to ask for, so it should start no load.
    if (!m_paged.advancePage())
        return false;
    Q_EMIT notified();
    return true;
}

Pager::Page DiscoverState::takeListingsPage() { return m_paged.takeListingsPage(); }

bool DiscoverState::isCurrentGeneration(const Pager::Page &page) const { return m_paged.isCurrentGeneration(page); }

bool DiscoverState::landListings(const Pager::Page &page, const QJsonArray &listings, bool serverEnd)
{
    // An empty result means the page is stale; nothing is announced, and the caller should drop
    // the reply's other effects too.
    const std::optional<PagedJsonList::Landed> landed = m_paged.landListings(page, listings, serverEnd);
    if (!landed)
        return false;
    // A replaced list makes views read everything again, while an added page names just its rows:
    // with 20 listings shown and 20 more landing, the signal carries first 20 and count 20. An
    // accepted page that adds nothing sends notified() alone.
    if (landed->replaced)
        Q_EMIT listingsChanged();
    else if (landed->added > 0)
        Q_EMIT listingsAppended(landed->first, landed->added);
    Q_EMIT notified();
    return true;
}

void DiscoverState::failListings(const Pager::Page &page)
{
    // A failure the pager does not accept, such as one for an older list, stays silent.
    if (m_paged.failListings(page))
        Q_EMIT notified();
}

bool DiscoverState::landPlayable(const Pager::Page &page, const PlayPage &entities)
{
    if (!m_paged.landPlayable(page, entities))
        return false;
    Q_EMIT playableEntitiesChanged();
    Q_EMIT notified();
    return true;
}

void DiscoverState::failPlayable(const Pager::Page &page)
{
    if (!m_paged.failPlayable(page))
        return;
    // A failure can change the songs shown: those of later pages that waited for this one may now
    // join the list.
    Q_EMIT playableEntitiesChanged();
    Q_EMIT notified();
}

void DiscoverState::setIsLoading(bool value)
{
    m_isLoading = value;
    Q_EMIT notified();
}

void DiscoverState::setIsLoadingPlayableEntities(bool value)
{
    m_isLoadingPlayableEntities = value;
    Q_EMIT notified();
}

void DiscoverState::setShowingSearchResults(bool value)
{
    m_isShowingSearchResults = value;
    Q_EMIT notified();
}

void DiscoverState::setDefaultListingsCount(int value)
{
    m_defaultListingsCount = value;
    // The next page asked for takes the new size; a page out keeps its own.
    m_paged.setPageSize(value);
    Q_EMIT notified();
}

void DiscoverState::setSingleEntityViewShowing(bool value)
{
    m_isSingleEntityViewShowing = value;
    Q_EMIT notified();
}

void DiscoverState::setSingleEntityViewAlreadyShown(bool value)
{
    m_singleEntityViewAlreadyShown = value;
    Q_EMIT notified();
}

void DiscoverState::setSelectedTab(const QJsonObject &tab)
{
    m_selectedTab = tab;
    // Parsed once here for the title and path readers; the two fields must be written together or
    // they would describe different tabs.
    m_selectedTabValue = DiscoverTab::fromJson(tab);
    Q_EMIT notified();
}

void DiscoverState::setPageTitle(const QString &value)
{
    m_pageTitle = value;
    Q_EMIT notified();
}

void DiscoverState::setTimeRankingTitle(const QString &value)
{
    m_timeRankingTitle = value;
    Q_EMIT notified();
}

void DiscoverState::setPageSubTitle(const QString &value)
{
    m_pageSubTitle = value;
    Q_EMIT notified();
}

void DiscoverState::setLatestRequestKey(const std::optional<QString> &value)
{
    m_latestRequestKey = value;
    Q_EMIT notified();
}

void DiscoverState::setLocalDiscoverFiltersModel(const DiscoverFiltersModel &model, bool shouldNotifyListeners)
{
    m_localDiscoverFiltersModel = model;
    // The filters are in force either way; the flag holds back just the two signals.
    if (!shouldNotifyListeners)
        return;
    Q_EMIT localDiscoverFiltersModelChanged();
    Q_EMIT notified();
}

void DiscoverState::setLoadingDropupFilters(bool value)
{
    m_loadingDropupFilters = value;
    Q_EMIT notified();
}

void DiscoverState::setAllLocationsList(const QStringList &value)
{
    m_allLocations = value;
    Q_EMIT notified();
}

void DiscoverState::setTopLocationsList(const QStringList &value)
{
    m_topLocations = value;
    Q_EMIT notified();
}

void DiscoverState::setAllGenresList(const QStringList &value)
{
    m_allGenres = value;
    Q_EMIT notified();
}

void DiscoverState::setTopGenresList(const QStringList &value)
{
    m_topGenres = value;
    Q_EMIT notified();
}

void DiscoverState::setAllInstrumentsList(const QStringList &value)
{
    m_allInstruments = value;
    Q_EMIT notified();
}

void DiscoverState::setTopInstrumentsList(const QStringList &value)
{
    m_topInstruments = value;
    Q_EMIT notified();
}

void DiscoverState::setShowingAppLinkingDiscoverData(bool value)
{
    m_showingAppLinkingDiscoverData = value;
    Q_EMIT notified();
}

void DiscoverState::setAppLinkingDiscoverFiltersModel(const std::optional<DiscoverFiltersModel> &model,
                                                      bool shouldNotifyListeners)
{
    // Passing none forgets the link's filters.
    m_appLinkingDiscoverFiltersModel = model;
    if (!shouldNotifyListeners)
        return;
    Q_EMIT appLinkingDiscoverFiltersModelChanged();
    Q_EMIT notified();
}

bool DiscoverState::showFilterButton() const
{
    // The sub-noun is tested first because it outranks the tab: on "drops" a non-empty sub-noun
    // gives true, while a missing or empty one falls through to the path test and gives false.
    if (m_localDiscoverFiltersModel) {
        const std::optional<QString> &subNoun = m_localDiscoverFiltersModel->subNoun;
        if (subNoun && !subNoun->isEmpty())
            return true;
    }
    const QString path = selectedTabPathValue();
    return path != QLatin1String("drops") && path != QLatin1String("favorites_feed_tab")
        && path != QLatin1String("playlists_tab");
}

DiscoverFiltersModel DiscoverState::withoutLinkData(const DiscoverFiltersModel &filters)
{
    // Starts from a default model and copies field by field, so a field added to
    // DiscoverFiltersModel is lost here until it is copied too.
    DiscoverFiltersModel out;
    out.standardFilter = filters.standardFilter;
    out.locationFilter = filters.locationFilter;
    out.genreFilter = filters.genreFilter;
    out.instrumentFilter = filters.instrumentFilter;
    out.subNoun = filters.subNoun;
    out.enforceHasMusic = filters.enforceHasMusic;
    out.requestInitiatedFromSelectingTab = true;
    out.hasAppLinkingSongOrAlbumFilters = false;
    out.hasStandardAppLinkingDiscoverFilters = false;
    return out;
}

void DiscoverState::resetDiscoverAppLinkingData()
{
    m_appLinkingDiscoverFiltersModel.reset();
    // Either branch leaves filters in force: with none before, they become the defaults marked as
    // coming from a tab.
    if (m_localDiscoverFiltersModel)
        m_localDiscoverFiltersModel = withoutLinkData(*m_localDiscoverFiltersModel);
    else
        m_localDiscoverFiltersModel = withoutLinkData(DiscoverFiltersModel{});
}

void DiscoverState::resetForLogout()
{
    // The fields are written directly and not through their setters, since each setter would
    // notify and show listeners a half-reset state.
    m_buildContext.clear();
    m_isLoading = false;
    m_isLoadingPlayableEntities = false;
    m_isShowingSearchResults = false;
    // Reset before the pager is given its size, so that a count changed during the session, say to
    // 50, is back at 20 for the next list.
    m_defaultListingsCount = kStartListingsCount;
    // Replies still on their way belong to an earlier generation.
    m_paged.setPageSize(m_defaultListingsCount);
    m_paged.startNewList();
    m_isSingleEntityViewShowing = false;
    m_singleEntityViewAlreadyShown = false;
    m_selectedTab = DiscoverConstants::allTabs().first().toObject();
    // Kept in step with the raw tab by hand, as setSelectedTab() is bypassed here.
    m_selectedTabValue = DiscoverTab::fromJson(m_selectedTab);
    m_pageTitle.clear();
    m_timeRankingTitle.clear();
    m_pageSubTitle.clear();
    // Replies still on their way belong to no request any more.
    m_latestRequestKey.reset();
    m_localDiscoverFiltersModel.reset();
    m_loadingDropupFilters = false;
    m_allLocations.clear();
    m_topLocations.clear();
    m_allGenres.clear();
    m_topGenres.clear();
    m_allInstruments.clear();
    m_topInstruments.clear();
    m_showingAppLinkingDiscoverData = false;
    m_appLinkingDiscoverFiltersModel.reset();
    // Signals start only after the last field is reset, so a slot that reads any of them finds the
    // fresh state.
    Q_EMIT listingsChanged();
    Q_EMIT playableEntitiesChanged();
    Q_EMIT localDiscoverFiltersModelChanged();
    Q_EMIT appLinkingDiscoverFiltersModelChanged();
    Q_EMIT notified();
}
