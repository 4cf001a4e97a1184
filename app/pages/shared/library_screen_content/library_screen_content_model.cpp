/*
 * Connects the library page to the application-wide LibraryState: what it shows is read from
 * there, and loads are started through LibraryActions, whose results come back as signals of the
 * state. A reset replaces the rows, an append goes to appendStateListings, and a general notice
 * recomputes the tabs, looks for a waiting app link and tells the view to read its properties
 * again. Set-up and app links are put off until after a frame and look at the state afresh when
 * they run. Scrolling and the player share one paging position in the state, so a page claimed by
 * either moves both on.
 */
#include "pages/shared/library_screen_content/library_screen_content_model.h"

#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"


#include "common/actions/library/library_actions.h"
#include "common/constants/constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/library_state.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_preferences.h"
#include "components/shared/music/listing_playback.h"
#include "components/shared/music/listings_model.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"

#include <QPointer>

#include <cmath>

namespace {

LibraryState &libraryState() { return LibraryState::instance(); }
LibraryActions &libraryActions() { return LibraryActions::instance(); }


} // namespace

// ---- LibraryPageContext ----

LibraryPageContext::LibraryPageContext(QObject *parent) : ListingPageContext(parent)
{
    connect(&libraryState(), &LibraryState::playableEntitiesChanged, this,
            &ListingPageContext::playableEntitiesChanged);
}

PlayPage LibraryPageContext::playableEntities() const { return libraryState().playableLibrarySectionEntities(); }

// Forwards to the static function, which uses no member of the context, so the screen model can
// hand the player the same function without an object behind it.
QCoro::Task<PlayPage> LibraryPageContext::loadMoreForPlayer() { co_return co_await loadMoreDataForPlayer(); }

std::function<void()> LibraryPageContext::refreshPlaylistsAction() const { return &refreshSavedPlaylists; }

QCoro::Task<PlayPage> LibraryPageContext::loadMoreDataForPlayer()
{
    LibraryState &s = libraryState();
    // A copy, because the user may pick another tab during the await below; the section then
    // selected is compared with this one.
    const std::optional<QString> section = s.selectedLibrarySection();
    // Nothing more while a page loads, without a section, or past the last page.
    if (s.isLoading() || !section || s.playableEnded() || !s.advancePage())
        co_return s.playableLibrarySectionEntities();
    // Only the songs are awaited, since they are what the caller returns to the player. The
    // listings loaded below reach the page through the state's signals.
    co_await libraryActions().getPlayableLibrarySectionSongs(*section);
    // After a change of tab the old section's listings are no longer asked for, and the player
    // gets the playable list as it stands by then.
    if (libraryState().selectedLibrarySection() == section) {
        if (*section == LibrarySections::savedPlaylists)
            libraryActions().getSavedPlaylists(*section);
        else
            libraryActions().getLibrarySectionData(*section);
    }
    co_return libraryState().playableLibrarySectionEntities();
}

void LibraryPageContext::refreshSavedPlaylists()
{
    // Neither load is told a page, so the paging is put back before they start.
    LibraryState &s = libraryState();
    s.restartPaging();
    libraryActions().getSavedPlaylists(LibrarySections::savedPlaylists);
    libraryActions().getPlayableLibrarySectionSongs(LibrarySections::savedPlaylists);
}

// ---- LibraryScreenContentModel ----

LibraryScreenContentModel::LibraryScreenContentModel(QObject *parent)
    : ListingScreenModel(new LibraryPageContext, parent), m_libraryTabs(ProfileLibraryTabs::allTabs())
{
    // The state outlives the page and may be filled already. Its signals report later changes
    // only, so the rows are taken here, and the tabs at the end of the constructor.
    m_listings->setItems(libraryState().listingsJSON());
    m_listings->setMoreSource(
        [] {
            // This only answers whether more could be loaded and changes nothing. The page itself
            // is claimed in loadMoreData, which checks again.
            const LibraryState &s = libraryState();
            return !s.isLoading() && s.selectedLibrarySection().has_value() && s.moreListingsAvailable();
        },
        [this] { loadMoreData(); });

    LibraryState &s = libraryState();
    connect(&s, &LibraryState::listingsReset, this, [this] { m_listings->setItems(libraryState().listingsJSON()); });
    connect(&s, &LibraryState::listingsAppended, this, &LibraryScreenContentModel::appendStateListings);
    connect(&s, &LibraryState::notified, this, &LibraryScreenContentModel::libraryChanged);
    recomputeTabs();
}

LibraryScreenContentModel::~LibraryScreenContentModel() = default;

void LibraryScreenContentModel::initState(QObject *)
{
    // Until this is set, setProfileJSON only stores its value. A profile given before the start
    // therefore leads to one set-up, not two.
    m_initialized = true;
    initPage();
}

// From here on neither a new profile nor a waiting link schedules another set-up.
void LibraryScreenContentModel::disposeState() { m_initialized = false; }

void LibraryScreenContentModel::setProfileJSONValue(const QVariant &value) { setProfileJSON(MediaSheet::toJson(value)); }

void LibraryScreenContentModel::setProfileJSON(const QJsonValue &profileJSON)
{
    // The same profile set again is ignored, otherwise each repeated binding would load the
    // library anew.
    if (m_profileJSON == profileJSON)
        return;
    m_profileJSON = profileJSON;
    Q_EMIT profileJSONChanged();
    Q_EMIT stateChanged();
    // A new configuration sets the page up again.
    if (m_initialized)
        initPage();
}

bool LibraryScreenContentModel::isOtherProfile() const { return m_profileJSON.isObject(); }

void LibraryScreenContentModel::initPage()
{
    checkIfListViewSelected();
    const bool other = isOtherProfile();
    // The callback runs later, when the page may already be gone; the pointer is null then and
    // nothing is loaded.
    QPointer<LibraryScreenContentModel> self(this);
    FrameScheduler::afterFrame([self, other] {
        if (!self)
            return;
        LibraryState &s = libraryState();
        // Toasts and count updates of the loads belong to the view on screen.
        s.setPageContext(self);
        const std::optional<LibraryPageDataModel> &page = s.libraryPageDataModel();
        const std::optional<LibraryPageDataModel> &linked = s.appLinkingModel();
        // A link counts as waiting while no page model exists or while the two differ as text.
        // Once the page model is the link's own, this is false and the link causes no further
        // load.
        const bool linkWaits = linked && (!page || linked->toString() != page->toString());
        const int count = Utils::calculateDefaultListingsCountForGrid();
        // The own library is loaded already for this window size.
        if (page && page->libraryIsOwn && !self->isOtherProfile() && !linkWaits && s.defaultListingsCount() == count)
            return;
        // Reached for another profile, for a waiting link, when the grid's default count has
        // changed, or when the own library is not the one loaded.
        s.setDefaultListingsCount(count);
        s.setSelectedLibraryTabIndex(0);
        libraryActions().loadLibrary(!other, linked, self->m_profileJSON);
    }, this);
}

void LibraryScreenContentModel::libraryChanged()
{
    // The tabs come before stateChanged, because the view reads libraryTabs again on that signal
    // and would otherwise get the old ones.
    recomputeTabs();
    checkAppLinking();
    m_listings->moreAvailabilityChanged();
    Q_EMIT stateChanged();
}

void LibraryScreenContentModel::recomputeTabs()
{
    // Until the page model, the profile's tabs and a section are all there, the present list
    // stays: at first that is the full set from the constructor. The order of allTabs is kept,
    // tabs are only left out.
    const LibraryState &s = libraryState();
    if (!s.libraryPageDataModel() || !s.profileTabs().isObject() || !s.selectedLibrarySection())
        return;
    const QJsonObject tabs = s.profileTabs().toObject();
    QStringList visible;
    for (const QString &key : ProfileLibraryTabs::allTabs()) {
        if (key == LibrarySections::savedPlaylists) {
            if (s.libraryIsOwn())
                visible.append(key);
        } else if (key == LibrarySections::ownedCollectibles) {
            if (s.ownsCollectibles())
                visible.append(key);
        } else if (tabs.value(key + QStringLiteral("_tab")) == QJsonValue(true)) {
            // Reached only when the profile's entry, the key with "_tab" added, is the boolean
            // true. A missing entry, the number 1 or the text "true" leaves the tab out.
            visible.append(key);
        }
    }
    m_libraryTabs = visible;
}

void LibraryScreenContentModel::checkAppLinking()
{
    const LibraryState &s = libraryState();
    const std::optional<LibraryPageDataModel> &linked = s.appLinkingModel();
    if (!linked || m_appLinkingScheduled || !m_initialized)
        return;
    const std::optional<LibraryPageDataModel> &page = s.libraryPageDataModel();
    if (page && page->toString() == linked->toString())
        return;
    // Once per waiting link: the set-up makes the page model that link's.
    m_appLinkingScheduled = true;
    QPointer<LibraryScreenContentModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (!self)
            return;
        // Cleared before the checks below, so that a later link can be scheduled even if this one
        // needs nothing more.
        self->m_appLinkingScheduled = false;
        // Read again, since the link may have been dropped, or loaded by initPage, while the frame
        // was awaited.
        const std::optional<LibraryPageDataModel> &link = libraryState().appLinkingModel();
        const std::optional<LibraryPageDataModel> &now = libraryState().libraryPageDataModel();
        if (!link || (now && now->toString() == link->toString()))
            return;
        libraryState().setPageContext(self);
        libraryState().setDefaultListingsCount(Utils::calculateDefaultListingsCountForGrid());
        libraryState().setSelectedLibraryTabIndex(0);
        // Whose library it is comes from the link here, whereas initPage decides it by the
        // profile.
        libraryActions().loadLibrary(link->libraryIsOwn, link, self->m_profileJSON);
    }, this);
}

QStringList LibraryScreenContentModel::libraryTabTitles() const
{
    QStringList titles;
    for (const QString &key : m_libraryTabs)
        titles.append(LibrarySections::title(key));
    return titles;
}

QString LibraryScreenContentModel::selectedSection() const
{
    return libraryState().selectedLibrarySection().value_or(QString());
}

bool LibraryScreenContentModel::isOwnedCollectibles() const
{
    // Without a selected section the optional is empty and compares unequal, so the answer is
    // false.
    return libraryState().selectedLibrarySection() == LibrarySections::ownedCollectibles;
}

bool LibraryScreenContentModel::isSavedPlaylists() const
{
    return libraryState().selectedLibrarySection() == LibrarySections::savedPlaylists;
}

bool LibraryScreenContentModel::isLoading() const { return libraryState().isLoading(); }

bool LibraryScreenContentModel::hasListings() const
{
    return libraryState().selectedLibrarySection().has_value() && libraryState().listingsCount() > 0;
}

bool LibraryScreenContentModel::showAppBar() const
{
    // Once a page model exists, exactly one of showAppBar and showHeaderRow is true. The own
    // library reached without a profile has the header row; the same library opened through a
    // profile has the app bar. Before that both are false.
    const LibraryState &s = libraryState();
    return s.hasLibraryPageDataModel() && !(s.libraryIsOwn() && !isOtherProfile());
}

QString LibraryScreenContentModel::appBarSubtitle() const
{
    const LibraryState &s = libraryState();
    // The link's keyword goes before the profile's title. With neither, the missing title reads as
    // an empty text.
    if (s.hasAppLinkingModel())
        return QStringLiteral("@") + s.appLinkingProfileKeyword();
    return m_profileJSON.toObject().value(QLatin1String("title")).toString();
}

bool LibraryScreenContentModel::showHeaderRow() const
{
    const LibraryState &s = libraryState();
    return s.hasLibraryPageDataModel() && s.libraryIsOwn() && !isOtherProfile();
}

bool LibraryScreenContentModel::showTabRow() const
{
    const LibraryState &s = libraryState();
    return s.hasLibraryPageDataModel() && s.selectedLibrarySection().has_value();
}

bool LibraryScreenContentModel::showEmptyState() const
{
    // A count of 0 during a load means only that nothing has arrived yet, so the empty state waits
    // for the load to end.
    return !libraryState().isLoading() && libraryState().listingsCount() == 0;
}

QString LibraryScreenContentModel::emptyText() const
{
    return LibrarySections::emptyText(libraryState().selectedLibrarySection());
}

int LibraryScreenContentModel::placeholderCount() const
{
    return placeholdersWhile(libraryState().isLoading(), hasListings(), libraryState().defaultListingsCount());
}

bool LibraryScreenContentModel::showPlayAll() const { return libraryState().playableEntitiesCount() > 0; }

void LibraryScreenContentModel::selectLibraryTab(int index)
{
    // The index counts the visible tabs, not allTabs: with three shown, 0 to 2 are accepted and 3
    // is ignored.
    if (index < 0 || index >= m_libraryTabs.size())
        return;
    const QString key = m_libraryTabs.at(index);
    LibraryState &s = libraryState();
    s.setSelectedLibraryTabIndex(index);
    // The loads below are handed only the key, so section, row count and paging are set in the
    // state before they start.
    s.setSelectedLibrarySection(key);
    s.setDefaultListingsCount(Utils::calculateDefaultListingsCountForGrid());
    s.startNewList();
    LibraryActions::clearPlayerPlayPageType();
    libraryActions().getSectionListings(key);
    libraryActions().getPlayableLibrarySectionSongs(key);
}

void LibraryScreenContentModel::loadMoreData()
{
    LibraryState &s = libraryState();
    const std::optional<QString> section = s.selectedLibrarySection();
    // advancePage stands last because it moves the paging on: the short circuit keeps the page
    // where it is while a load runs or no section is selected. When it returns false, nothing is
    // loaded.
    if (s.isLoading() || !section || !s.advancePage())
        return;
    // Both loads belong to the page just claimed, so the rows and the playable songs keep step.
    libraryActions().getSectionListings(*section);
    libraryActions().getPlayableLibrarySectionSongs(*section);
}

QCoro::QmlTask LibraryScreenContentModel::handlePullToRefresh() { return handlePullToRefreshTask(); }

QCoro::Task<void> LibraryScreenContentModel::handlePullToRefreshTask()
{
    HapticFeedback::instance().lightImpact();
    LibraryState &s = libraryState();
    const std::optional<QString> section = s.selectedLibrarySection();
    if (!section)
        co_return;
    s.restartPaging();
    const bool online = AppState::instance().deviceHasInternetConnection();
    const bool own = s.libraryIsOwn();
    // The own library is read from the cache when offline and stored when online. For another
    // profile both flags are false, so its data are neither read from the cache nor stored.
    const bool fromCache = own && !online;
    const bool store = own && online;
    if (*section == LibrarySections::ownedCollectibles) {
        co_await libraryActions().getOwnedNFTs(*section, fromCache, false, store);
    } else if (*section == LibrarySections::savedPlaylists) {
        co_await libraryActions().getSavedPlaylists(*section, fromCache, false, store);
    } else {
        co_await libraryActions().getLibrarySectionData(*section, fromCache, false, store);
    }
    // Awaited after the listings, so the task given to the view ends only when both loads are
    // done.
    co_await libraryActions().getPlayableLibrarySectionSongs(*section, fromCache, store);
}

// ---- what the shared listing screen asks ----

int LibraryScreenContentModel::currentTabIndex() const { return libraryState().selectedLibraryTabIndex(); }
const QJsonArray &LibraryScreenContentModel::stateListings() const { return libraryState().listingsJSON(); }
int LibraryScreenContentModel::stateListingsCount() const { return libraryState().listingsCount(); }
void LibraryScreenContentModel::setStateDefaultListingsCount(int count) { libraryState().setDefaultListingsCount(count); }
