/*
 * Drives the discover screen. Picking a tab, a sub-noun, filters or a link puts a filters model
 * into DiscoverState, starts a new list and then runs two loads, one for the listings and one for
 * the playable songs. The screen reads the outcome back from DiscoverState, whose signals the
 * constructor ties to the list and to stateChanged. Steps that must wait for a frame hold a
 * QPointer, as the screen may be gone by then. DiscoverState is shared, so initState() registers
 * this screen's model there and disposeState() withdraws it. DiscoverPageContext serves the player
 * from the same state.
 */
#include "pages/discover/discover_screen/discover_screen_widget_state.h"

#include "common/models/discover_values.h"
#include "components/shared/music/listing.h"
#include "common/actions/discover/discover_actions.h"
#include "common/constants/constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/filters_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/desktop_header_bar_model.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/notifiers/discover_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_preferences.h"
#include "common/utils/single_entity_view_dropup.h"
#include "common/utils/utils_screens.h"
#include "components/shared/music/listing_playback.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/view_registry.h"

#include <cmath>

namespace {

DiscoverState &discoverScreenState() { return DiscoverState::instance(); }
DiscoverActions &discoverScreenActions() { return DiscoverActions::instance(); }

// A window 1080 wide already counts as large; at 1079 the screen shows its own search field, see
// showSearchField().
bool discoverScreenIsLarge() { return WindowMetrics::instance().windowSize().width() >= 1080; }

QString discoverScreenHeaderText()
{
    return DesktopHeaderBarState::instance().searchText();
}

// The position found here also indexes DiscoverConstants::allTabs(), so that array and
// DiscoverTab::all() must keep one order. A path no tab has gives -1: the constructor then falls
// back to the first tab, a link leaves the selected tab as it is, and highlightedTabIndex() passes
// the -1 on.
int discoverScreenTabIndexOf(const QString &pathValue)
{
    const QList<DiscoverTab> tabs = DiscoverTab::all();
    for (int i = 0; i < tabs.size(); ++i)
        if (tabs.at(i).pathValue == pathValue)
            return i;
    return -1;
}

// Found by its title, so a preset renamed in the list is no longer found and tabFilters() gets an
// empty object as its default.
QJsonObject discoverScreenHottestToday()
{
    for (const DiscoverPreset::Entry &entry : DiscoverPreset::all())
        if (entry.preset.title == QLatin1String("Hottest Today"))
            return entry.json.toObject();
    return {};
}

} // namespace

// ---- DiscoverPageContext ----

DiscoverPageContext::DiscoverPageContext(QObject *parent) : ListingPageContext(parent)
{
    connect(&discoverScreenState(), &DiscoverState::playableEntitiesChanged, this,
            &ListingPageContext::playableEntitiesChanged);
}

PlayPage DiscoverPageContext::playableEntities() const { return discoverScreenState().playableDiscoverEntities(); }

// Gives the player further songs. advancePage() comes last in the test, so a load under way leaves
// the paging alone. While loading, or with no further page, the songs already there are returned
// as they are.
QCoro::Task<PlayPage> DiscoverPageContext::loadMoreDataForPlayer()
{
    DiscoverState &s = discoverScreenState();
    if (!s.isLoading() && s.advancePage()) {
        co_await discoverScreenActions().getPlayableDiscoverSongs(s.discoverScreenModel());
        // Started without waiting: the listings of the same page follow on their own while the
        // player already gets its songs.
        discoverScreenActions().getDiscoverListingsData(discoverScreenState().discoverScreenModel());
    }
    co_return discoverScreenState().playableDiscoverEntities();
}

// ---- DiscoverScreenWidgetState ----

DiscoverScreenWidgetState::DiscoverScreenWidgetState(QObject *parent)
    : ListingScreenModel(new DiscoverPageContext, parent), m_screenModel(new DiscoverScreenModel(this))
{
    // Has to come before the connect to searchTextController() further down, which needs the
    // controller to be there.
    m_screenModel->ensureSearchTextController();
    const int tab = discoverScreenTabIndexOf(discoverScreenState().selectedTabPathValue());
    m_selectedTabIndex = tab < 0 ? 0 : tab;
    m_listings->setItems(discoverScreenState().listingsJSON());
    // The first function says whether another page may be asked for, the second asks for it. An
    // empty list gives false, so the first page comes from the loads started elsewhere and not
    // through this source.
    m_listings->setMoreSource(
        [] {
            const DiscoverState &s = discoverScreenState();
            return !s.isLoading() && !s.isLoadingPlayableEntities() && !s.listingsEnded() && s.listingsCount() > 0;
        },
        [this] { loadMoreData(); });

    DiscoverState &s = discoverScreenState();
    connect(&s, &DiscoverState::listingsChanged, this,
            [this] { m_listings->setItems(discoverScreenState().listingsJSON()); });
    // A page added at the end goes in as rows.
    connect(&s, &DiscoverState::listingsAppended, this, &DiscoverScreenWidgetState::appendStateListings);
    connect(&s, &DiscoverState::notified, this, &DiscoverScreenWidgetState::discoverChanged);
    connect(m_screenModel->searchTextController(), &TextEditingController::textChanged, this,
            &DiscoverScreenWidgetState::stateChanged);
    connect(&DesktopHeaderBarState::instance(), &DesktopHeaderBarState::notified, this,
            &DiscoverScreenWidgetState::stateChanged);
    // The header's text is read as each search runs.
    connect(&DiscoverActions::instance(), &DiscoverActions::searchRequested, this,
            &DiscoverScreenWidgetState::stateChanged);
    connect(&FiltersState::instance(), &FiltersState::discoverSubNounsListChanged, this, &DiscoverScreenWidgetState::stateChanged);
    connect(&FiltersState::instance(), &FiltersState::openFiltersDropupOnDiscoverOpenChanged, this,
            &DiscoverScreenWidgetState::autoOpenFiltersDropup);
}

DiscoverScreenWidgetState::~DiscoverScreenWidgetState() = default;

// m_initialized goes up first, since discoverChanged() ignores links and single results while it
// is down. The first loads wait for afterFirstFrame().
void DiscoverScreenWidgetState::initState(QObject *)
{
    m_initialized = true;
    DiscoverState &s = discoverScreenState();
    // DiscoverPageContext takes the model for its loads from the state, not from this object.
    s.setDiscoverScreenModel(m_screenModel);
    discoverScreenActions().setDefaultFilters(false);
    QPointer<DiscoverScreenWidgetState> self(this);
    FrameScheduler::afterFrame([self] {
        if (self)
            self->afterFirstFrame();
    }, this);
    checkIfListViewSelected();
}

// Starts the first loads once a frame has passed. Text in the desktop header ends the method
// early, and then neither the loads nor the filters sheet start from here. Without such text a
// waiting link takes the place of the ordinary loads, and the sheet is considered in both cases.
void DiscoverScreenWidgetState::afterFirstFrame()
{
    DiscoverState &s = discoverScreenState();
    // disposeState() makes the same choice between the view and this object and compares the two,
    // so change both together.
    s.setBuildContext(view() ? view() : this);
    s.setDefaultListingsCount(Utils::calculateDefaultListingsCountForGrid());
    if (!discoverScreenHeaderText().trimmed().isEmpty())
        return;
    if (!s.appLinkingDiscoverFiltersModel()) {
        discoverScreenActions().getDiscoverListingsData(m_screenModel, true);
        discoverScreenActions().getPlayableDiscoverSongs(m_screenModel, true);
    } else {
        loadDataSpecificToAppLinkingUrl();
    }
    autoOpenFiltersDropup();
}

// The context and the model are cleared only while they are still this screen's, because another
// discover screen may have registered its own in the shared state before this one goes.
void DiscoverScreenWidgetState::disposeState()
{
    m_initialized = false;
    discoverScreenActions().cancelPendingSearch();
    DiscoverState &s = discoverScreenState();
    QObject *mine = view() ? view() : this;
    if (s.buildContext() == mine)
        s.setBuildContext(nullptr);
    if (s.discoverScreenModel() == m_screenModel)
        s.setDiscoverScreenModel(nullptr);
    m_screenModel->dispose();
}

// Runs on each notification of the shared state, so what it calls must bear being called again:
// the link check and the single-result sheet each keep a flag against scheduling twice.
void DiscoverScreenWidgetState::discoverChanged()
{
    const DiscoverState &s = discoverScreenState();
    if (m_initialized) {
        if (s.appLinkingDiscoverFiltersModel())
            checkIfAppLinkingDataAddedOrChanged();
        if (!s.isLoading() && !s.isLoadingPlayableEntities() && s.listingsCount() == 1)
            showSingleEntityViewPageForSingleResult();
    }
    // The answer of the list's more source rests on loading flags and counts kept in the state, so
    // the list is told to ask again.
    m_listings->moreAvailabilityChanged();
    Q_EMIT stateChanged();
}

// ---- what the view shows ----

QStringList DiscoverScreenWidgetState::tabTitles() const
{
    QStringList titles;
    for (const DiscoverTab &tab : DiscoverTab::all())
        titles.append(tab.title);
    return titles;
}

// Gives -1, no tab, for a search not started from a tab, for link data and for a chosen sub-noun.
// Missing filters count as coming from a tab, so a search with no filters set still highlights the
// selected tab unless link data is showing.
int DiscoverScreenWidgetState::highlightedTabIndex() const
{
    const DiscoverState &s = discoverScreenState();
    const std::optional<DiscoverFiltersModel> &filters = s.localDiscoverFiltersModel();
    const bool fromTab = !filters || filters->requestInitiatedFromSelectingTab;
    if (s.isShowingSearchResults() && !fromTab)
        return -1;
    if (s.showingAppLinkingDiscoverData() || !selectedSubNoun().isEmpty())
        return -1;
    return discoverScreenTabIndexOf(s.selectedTabPathValue());
}

QStringList DiscoverScreenWidgetState::subNouns() const
{
    return discoverSubNounNames(FiltersState::instance().discoverSubNounsList());
}

bool DiscoverScreenWidgetState::showSubNouns() const
{
    return !FiltersState::instance().discoverSubNounsList().isEmpty() && showFilterButton();
}

QString DiscoverScreenWidgetState::selectedSubNoun() const
{
    const std::optional<DiscoverFiltersModel> &filters = discoverScreenState().localDiscoverFiltersModel();
    return filters ? filters->subNoun.value_or(QString()) : QString();
}

QString DiscoverScreenWidgetState::pageTitle() const { return discoverScreenState().pageTitle(); }
QString DiscoverScreenWidgetState::timeRankingTitle() const { return discoverScreenState().timeRankingTitle(); }
QString DiscoverScreenWidgetState::pageSubTitle() const { return discoverScreenState().pageSubTitle(); }

bool DiscoverScreenWidgetState::showSubTitle() const
{
    return !discoverScreenState().pageSubTitle().isEmpty() && showFilterButton();
}

// Text made of blanks alone does not count, in the field or in the header.
bool DiscoverScreenWidgetState::showClearSearch() const
{
    return !m_screenModel->trimmedSearchText().isEmpty() || !discoverScreenHeaderText().trimmed().isEmpty();
}

bool DiscoverScreenWidgetState::showSearchField() const { return !discoverScreenIsLarge(); }
bool DiscoverScreenWidgetState::showFilterButton() const { return discoverScreenState().showFilterButton(); }

bool DiscoverScreenWidgetState::showMintButton() const
{
    return discoverScreenState().selectedTabPathValue() == QLatin1String("drops");
}

bool DiscoverScreenWidgetState::showPlayAll() const { return discoverScreenState().playableEntitiesCount() > 0; }

bool DiscoverScreenWidgetState::isLoading() const { return discoverScreenState().isLoading(); }
bool DiscoverScreenWidgetState::hasListings() const { return discoverScreenState().listingsCount() > 0; }

bool DiscoverScreenWidgetState::showEmptyState() const
{
    return !discoverScreenState().isLoading() && discoverScreenState().listingsCount() == 0;
}

// Words the empty list by its cause. With a tab titled "Songs" and no sub-noun, a search for
// "rain" started from the tab gives "No songs results for rain"; started otherwise, or with no
// filters set, it gives "No search results for rain". Without a search or link data the same tab
// gives "No Songs Found".
QString DiscoverScreenWidgetState::emptyText() const
{
    const DiscoverState &s = discoverScreenState();
    const QString subNoun = selectedSubNoun();
    const QString tabTitle = s.selectedTabTitle();
    if (s.isShowingSearchResults()) {
        const std::optional<DiscoverFiltersModel> &filters = s.localDiscoverFiltersModel();
        const bool fromTab = filters && filters->requestInitiatedFromSelectingTab;
        const QString subject = fromTab ? (subNoun.isEmpty() ? tabTitle.toLower() : subNoun) : QStringLiteral("search");
        // The screen's own text wins, and the header's stands in when the own text is blank.
        const QString own = m_screenModel->searchText();
        const QString text = own.trimmed().isEmpty() ? discoverScreenHeaderText() : own;
        return QStringLiteral("No ") + subject + QStringLiteral(" results for ") + text;
    }
    if (s.showingAppLinkingDiscoverData())
        return QStringLiteral("No results found");
    return QStringLiteral("No ") + (subNoun.isEmpty() ? tabTitle : Formatters::capitalizeString(subNoun))
        + QStringLiteral(" Found");
}

int DiscoverScreenWidgetState::placeholderCount() const
{
    const DiscoverState &s = discoverScreenState();
    return placeholdersWhile(s.isLoading(), hasListings(), s.defaultListingsCount());
}

// ---- tabs, sub-nouns, filters ----

DiscoverFiltersModel DiscoverScreenWidgetState::tabFilters(const std::optional<QString> &subNoun) const
{
    // A new model is filled field by field instead of copying the one in force, so a field not
    // named here, such as a link's tab or search term, goes back to its default. A field added to
    // DiscoverFiltersModel that should outlive a tab change needs a line here.
    const std::optional<DiscoverFiltersModel> &now = discoverScreenState().localDiscoverFiltersModel();
    const DiscoverFiltersModel old = now.value_or(DiscoverFiltersModel{});
    DiscoverFiltersModel filters;
    // A standard filter that is not an object counts as unset and gives way to the preset.
    filters.standardFilter = old.standardFilter.isObject() ? old.standardFilter : QJsonValue(discoverScreenHottestToday());
    filters.locationFilter = old.locationFilter;
    filters.genreFilter = old.genreFilter;
    filters.instrumentFilter = old.instrumentFilter;
    filters.subNoun = subNoun;
    filters.enforceHasMusic = old.enforceHasMusic;
    // highlightedTabIndex() and emptyText() read this mark to tell a tab's list from a free
    // search.
    filters.requestInitiatedFromSelectingTab = true;
    filters.hasAppLinkingSongOrAlbumFilters = false;
    filters.hasStandardAppLinkingDiscoverFilters = false;
    return filters;
}

// Does not compare with the filters in force, unlike setSelectedFilters(), so picking the selected
// tab again loads it afresh. An index outside the tabs does nothing.
void DiscoverScreenWidgetState::selectTab(int index)
{
    const QJsonArray tabs = DiscoverConstants::allTabs();
    if (index < 0 || index >= tabs.size())
        return;
    m_selectedTabIndex = index;
    // The tab's loads search with the text as it stands: a search still
    // pending would replace the tab's results with every kind's.
    discoverScreenActions().cancelPendingSearch();
    resetDiscoverAppLinkingData();
    const QString path = DiscoverTab::fromJson(tabs.at(index)).pathValue;
    const bool favorites = path == QLatin1String("favorites_feed_tab");
    // Favorites are shown in the list view. The flag remembers that the switch was made here, so
    // leaving favorites switches back only in that case: a list view that was already on before
    // favorites stays on afterwards.
    if (!isListViewSelected() && favorites) {
        toggleListingsViewStyle();
        m_listViewSwitchedAutomatically = true;
    } else if (isListViewSelected() && m_listViewSwitchedAutomatically && !favorites) {
        toggleListingsViewStyle();
        m_listViewSwitchedAutomatically = false;
    }
    // The favorites and playlists tabs open without the text of an earlier search; other tabs keep
    // it.
    if (favorites || path == QLatin1String("playlists_tab"))
        m_screenModel->setSearchText(QString());
    DiscoverState &s = discoverScreenState();
    // The tab, the new list and the filters are all in place before startLoads(), so both loads
    // begin under the new choice.
    s.setSelectedTab(tabs.at(index).toObject());
    s.startNewList();
    const DiscoverFiltersModel filters = tabFilters(std::nullopt);
    s.setLocalDiscoverFiltersModel(filters);
    FiltersState::instance().setGlobalDiscoverFiltersModel(filters);
    MusicPlayState::instance().setPlayPageType(std::nullopt);
    startLoads();
}

// Goes through setSelectedFilters(), so choosing a sub-noun that leaves the filters equal loads
// nothing. The global filters are set as well, since openFiltersDropupTask() takes its result from
// them when the sheet closes.
void DiscoverScreenWidgetState::selectSubNoun(const QString &name)
{
    HapticFeedback::instance().lightImpact();
    resetDiscoverAppLinkingData();
    const QString path = discoverScreenState().selectedTabPathValue();
    if (path == QLatin1String("favorites_feed_tab") || path == QLatin1String("playlists_tab"))
        m_screenModel->setSearchText(QString());
    const DiscoverFiltersModel filters = tabFilters(name);
    FiltersState::instance().setGlobalDiscoverFiltersModel(filters);
    setSelectedFilters(filters, true);
}

// Takes the filters over only when their text form differs from those in force; equal ones leave
// the list, its paging and a pending search as they are. Two models that differ only in something
// toString() leaves out would count as equal.
void DiscoverScreenWidgetState::setSelectedFilters(const DiscoverFiltersModel &filters, bool clearAppLinkingFilters)
{
    if (clearAppLinkingFilters)
        resetDiscoverAppLinkingData();
    DiscoverState &s = discoverScreenState();
    const std::optional<DiscoverFiltersModel> &now = s.localDiscoverFiltersModel();
    if (now && now->toString() == filters.toString())
        return;
    discoverScreenActions().cancelPendingSearch();
    s.setLocalDiscoverFiltersModel(filters);
    s.startNewList();
    MusicPlayState::instance().setPlayPageType(std::nullopt);
    QPointer<DiscoverScreenWidgetState> self(this);
    // The new list begins at once, but its loads follow a frame later, and only if the screen
    // still exists.
    FrameScheduler::afterFrame([self] {
        if (self)
            self->startLoads();
    }, this);
}

void DiscoverScreenWidgetState::startLoads()
{
    discoverScreenActions().getDiscoverListingsData(m_screenModel);
    discoverScreenActions().getPlayableDiscoverSongs(m_screenModel);
}

// The global filters are stripped too, or the next openFiltersDropupTask() could bring the link's
// data back from them.
void DiscoverScreenWidgetState::resetDiscoverAppLinkingData()
{
    if (const auto global = FiltersState::instance().globalDiscoverFiltersModel())
        FiltersState::instance().setGlobalDiscoverFiltersModel(DiscoverState::withoutLinkData(*global), false);
    discoverScreenState().resetDiscoverAppLinkingData();
}

// Stops once the take-over has made the link's filters equal to those in force; without that test
// each notification would schedule the take-over again. A link with neither of its two marks set
// is left alone.
void DiscoverScreenWidgetState::checkIfAppLinkingDataAddedOrChanged()
{
    const DiscoverState &s = discoverScreenState();
    const std::optional<DiscoverFiltersModel> &link = s.appLinkingDiscoverFiltersModel();
    if (!link || m_linkTakeOverScheduled)
        return;
    if (!link->hasAppLinkingSongOrAlbumFilters && !link->hasStandardAppLinkingDiscoverFilters)
        return;
    const std::optional<DiscoverFiltersModel> &now = s.localDiscoverFiltersModel();
    if (now && now->toString() == link->toString())
        return;
    loadDataSpecificToAppLinkingUrl();
}

void DiscoverScreenWidgetState::loadDataSpecificToAppLinkingUrl()
{
    // Once per waiting link: the take-over makes the link's filters those in force.
    m_linkTakeOverScheduled = true;
    QPointer<DiscoverScreenWidgetState> self(this);
    FrameScheduler::afterFrame([self] {
        if (!self)
            return;
        // Lowered before the link is looked at, so the early return below also leaves the way open
        // for a later link.
        self->m_linkTakeOverScheduled = false;
        DiscoverState &s = discoverScreenState();
        // A copy, not a reference: the setters below change the state it comes from.
        const std::optional<DiscoverFiltersModel> link = s.appLinkingDiscoverFiltersModel();
        if (!link)
            return;
        self->m_screenModel->setSearchText(QString());
        // The link names its tab as an object or as a bare path. The path "playlists" is looked up
        // as "playlists_tab"; a path no tab has gives -1 and the selected tab stays.
        if (link->selectedAppLinkingDiscoverTab.isObject() || link->selectedAppLinkingDiscoverTab.isString()) {
            QString path = link->selectedAppLinkingDiscoverTab.isObject()
                ? DiscoverTab::fromJson(link->selectedAppLinkingDiscoverTab).pathValue
                : link->selectedAppLinkingDiscoverTab.toString();
            if (path == QLatin1String("playlists"))
                path = QStringLiteral("playlists_tab");
            const int index = discoverScreenTabIndexOf(path);
            if (index >= 0)
                s.setSelectedTab(DiscoverConstants::allTabs().at(index).toObject());
        }
        if (link->appLinkingDiscoverSearchTerm && !link->appLinkingDiscoverSearchTerm->isEmpty())
            self->m_screenModel->setSearchText(*link->appLinkingDiscoverSearchTerm);
        FiltersState::instance().setGlobalDiscoverFiltersModel(*link);
        // False keeps the link's data, which clearing would remove just as it is taken over.
        self->setSelectedFilters(*link, false);
    }, this);
}

void DiscoverScreenWidgetState::showSingleEntityViewPageForSingleResult()
{
    // Several notifications can come before the frame has passed; they share one scheduled
    // opening.
    if (m_singleResultScheduled)
        return;
    m_singleResultScheduled = true;
    QPointer<DiscoverScreenWidgetState> self(this);
    // The single hit of this list: a tab, filter or search change before the
    // sheet opens makes another list, whose result is not this one.
    const Pager::Page shownPage = discoverScreenState().currentPage();
    FrameScheduler::afterFrame([self, shownPage] {
        if (!self)
            return;
        self->m_singleResultScheduled = false;
        DiscoverState &s = discoverScreenState();
        if (!s.isCurrentGeneration(shownPage))
            return;
        // A frame has passed since the count was checked, so emptiness is tested again before
        // first() is read. The already-shown mark keeps a closed sheet from opening again on the
        // next notification.
        if (s.singleEntityViewAlreadyShown() || s.isSingleEntityViewShowing() || s.listingsJSON().isEmpty())
            return;
        s.setSingleEntityViewShowing(true);
        s.setSingleEntityViewAlreadyShown(true);
        const QJsonObject listing = s.listingsJSON().first().toObject();
        const QString type = Listing(listing).entityType();
        // A type without a quick view, or one whose view is not there, opens nothing.
        const std::optional<QString> sheet = Utils::singleEntityViewDropupView(type);
        if (!sheet || !ViewRegistry::instance().contains(*sheet)) {
            // Only the showing mark is lowered. The already-shown one stays, so later
            // notifications do not try again while it is set.
            s.setSingleEntityViewShowing(false);
            return;
        }
        QObject *context = self->view() ? self->view() : self.data();
        // The first function tells whether the list is still the one this result came from; the
        // last lowers the showing mark, which would otherwise hold back the next sheet. Both go
        // through the shared state and not through self, so they work after the screen is gone.
        Utils::showSingleEntityViewDropupWhile(
            [shownPage] { return DiscoverState::instance().isCurrentGeneration(shownPage); }, context,
            !s.playableDiscoverEntities().isEmpty(), listing, type, QVariant::fromValue<QObject *>(self->m_pageContext),
            s.playableDiscoverEntities(), [] { DiscoverState::instance().setSingleEntityViewShowing(false); });
    }, this);
}

void DiscoverScreenWidgetState::openFiltersDropup() { openFiltersDropupTask(); }

// Opens the sheet, waits for it to close and then applies what stands in the global filters.
// Filters equal to those in force start no load. The flag turns away a second call while the sheet
// is open.
QCoro::Task<void> DiscoverScreenWidgetState::openFiltersDropupTask()
{
    if (m_filtersSheetOpen)
        co_return;
    HapticFeedback::instance().lightImpact();
    QPointer<DiscoverScreenWidgetState> self(this);
    m_filtersSheetOpen = true;
    const std::optional<DiscoverFiltersModel> filters = discoverScreenState().localDiscoverFiltersModel();
    QVariantMap properties{{QStringLiteral("filtersModel"),
                            QVariant::fromValue(filters.value_or(DiscoverFiltersModel{}))},
                           {QStringLiteral("forMapPage"), false}};
    QObject *context = view() ? view() : this;
    // The sheet gets 85 percent of the window's height: 680 in a window 800 high.
    co_await DropupUtils::showDropup(DropupWidget::named(QStringLiteral("DiscoverFiltersDropupWidget"), properties),
                                     context, 0.85 * WindowMetrics::instance().windowSize().height());
    // The screen can be destroyed while the sheet is open, so its members may be touched only
    // after this test.
    if (!self)
        co_return;
    m_filtersSheetOpen = false;
    if (const auto chosen = FiltersState::instance().globalDiscoverFiltersModel())
        setSelectedFilters(*chosen, true);
}

// Called after the first frame and on each change of the request, which is therefore read inside
// the callback and lowered before the sheet opens: of two callbacks waiting, the second finds it
// false. m_initialized keeps the sheet from opening before initState() or after disposeState().
void DiscoverScreenWidgetState::autoOpenFiltersDropup()
{
    QPointer<DiscoverScreenWidgetState> self(this);
    FrameScheduler::afterFrame([self] {
        if (!self || !self->m_initialized || !FiltersState::instance().openFiltersDropupOnDiscoverOpen())
            return;
        FiltersState::instance().setOpenFiltersDropupOnDiscoverOpen(false);
        self->openFiltersDropup();
    }, this);
}

// ---- search ----

void DiscoverScreenWidgetState::runSearch(bool runImmediately)
{
    discoverScreenActions().runDiscoverSearch(view() ? view() : this, runImmediately);
}

// Clears this screen's own field and leaves the header's text, unlike clearSearch().
void DiscoverScreenWidgetState::clearSearchField()
{
    HapticFeedback::instance().lightImpact();
    m_screenModel->setSearchText(QString());
    runSearch(true);
}

// Clears one text per call: the header's if it has any, otherwise the field's. With "a" in the
// header and "b" in the field, the first call leaves "b", showClearSearch() stays true and a
// second call clears it.
void DiscoverScreenWidgetState::clearSearch()
{
    HapticFeedback::instance().lightImpact();
    DesktopHeaderBarModel *header = DesktopHeaderBarState::instance().desktopHeaderBarModel();
    if (header && header->searchTextController() && !header->searchTextController()->text().isEmpty())
        header->searchTextController()->setText(QString());
    else if (!m_screenModel->searchText().isEmpty())
        m_screenModel->setSearchText(QString());
    runSearch(true);
}

void DiscoverScreenWidgetState::openMap()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::artistsMap().push();
}

// ---- paging and refresh ----

void DiscoverScreenWidgetState::loadMoreData()
{
    // advancePage() moves the paging as it answers, so it must stay last in the test below: a load
    // under way then ends the test before the page changes.
    DiscoverState &s = discoverScreenState();
    // The next page changes the request key: the songs of this page would
    // be dropped if they were still on their way.
    if (s.isLoading() || s.isLoadingPlayableEntities() || !s.advancePage())
        return;
    startLoads();
}

QCoro::QmlTask DiscoverScreenWidgetState::handlePullToRefresh() { return handlePullToRefreshTask(); }

// The songs are asked for when the listings' request has ended, not beside it. m_isRefreshing
// stays up across both, and stateChanged goes out when it rises and when it falls.
QCoro::Task<void> DiscoverScreenWidgetState::handlePullToRefreshTask()
{
    HapticFeedback::instance().lightImpact();
    QPointer<DiscoverScreenWidgetState> self(this);
    DiscoverState &s = discoverScreenState();
    s.restartPaging();
    m_isRefreshing = true;
    Q_EMIT stateChanged();
    // Asked once, so both loads follow the same answer even if the connection changes between
    // them.
    const bool online = AppState::instance().deviceHasInternetConnection();
    co_await discoverScreenActions().getDiscoverListingsData(m_screenModel, !online, false, online);
    // The screen may be gone after the wait; then none of its members is touched and the songs are
    // not asked for.
    if (!self)
        co_return;
    co_await discoverScreenActions().getPlayableDiscoverSongs(m_screenModel, !online, online);
    if (!self)
        co_return;
    m_isRefreshing = false;
    Q_EMIT stateChanged();
}

// ---- what the shared listing screen asks ----

int DiscoverScreenWidgetState::tabCount() const { return int(DiscoverConstants::allTabs().size()); }
const QJsonArray &DiscoverScreenWidgetState::stateListings() const { return discoverScreenState().listingsJSON(); }
int DiscoverScreenWidgetState::stateListingsCount() const { return discoverScreenState().listingsCount(); }
void DiscoverScreenWidgetState::setStateDefaultListingsCount(int count)
{
    discoverScreenState().setDefaultListingsCount(count);
}
