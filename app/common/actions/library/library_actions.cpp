/*
 * Fills LibraryState in steps: loadLibrary sets the profile, getProfileTabs fetches the tabs and
 * picks a section, and that section's listings and songs are then loaded side by side. The user
 * may move on while a coroutine waits, so a load notes the start count, keyword, section or page
 * beforehand and compares them again before it writes to the shared state. Guard objects report a
 * page back when its load ends. A load that finds nothing in the preferences cache starts again
 * against the server.
 */
#include "common/actions/library/library_actions.h"

#include "common/actions/api/global_api_actions.h"
#include "common/caching/offline_listings_caching_actions.h"
#include "common/constants/constants.h"
#include "common/models/profile_values.h"
#include "common/models/reply_values.h"
#include "common/notifiers/library_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_grids.h"

namespace {

// Gives the profile keyword of the library shown, or nothing when none is set. The loads take this
// value before a wait and compare it afterwards; a difference means that another library has been
// opened meanwhile.
std::optional<QString> libraryLoadsKeywordOf(const LibraryState &state)
{
    if (!state.libraryPageDataModel())
        return std::nullopt;
    return state.libraryPageDataModel()->libraryProfileKeyword;
}

// What a reply is checked against when it arrives: the same section and
// library, and the page it asked for still of the list shown.
struct LibraryLoadTicket {
    QString section;
    std::optional<QString> keyword;
    Pager::Page page;

    bool current(const LibraryState &state) const
    {
        // The has_value test is needed beside the keyword comparison: two missing keywords compare
        // equal, so a ticket taken without a library would otherwise match a state without one.
        return state.selectedLibrarySection() == section && state.libraryPageDataModel().has_value()
            && libraryLoadsKeywordOf(state) == keyword && state.paged().isCurrentGeneration(page);
    }
};

// A listings load that ends without landing its page gives it back, so the
// next scroll asks for the same page (nothing when the list moved on).
class LibraryLoadsPageRelease {
public:
    explicit LibraryLoadsPageRelease(const LibraryLoadTicket &ticket) : m_ticket(ticket) {}
    // Runs on whichever way the coroutine ends, including an exception. Nothing here records that
    // the page landed, so the call is also made after a success while the ticket is current;
    // failListings has to tell the two apart.
    ~LibraryLoadsPageRelease()
    {
        LibraryState &s = LibraryState::instance();
        if (m_ticket.current(s))
            s.failListings(m_ticket.page);
    }

private:
    LibraryLoadTicket m_ticket;
};

// A songs load that ends without landing its page's songs lets the songs of
// later pages show (they wait for the pages before them).
class LibraryLoadsPlayableRelease {
public:
    explicit LibraryLoadsPlayableRelease(Pager::Page page) : m_page(std::move(page)) {}
    // Unlike the listings guard, this one makes no check of its own and passes the page on even
    // when the list has changed, leaving that decision to LibraryState.
    ~LibraryLoadsPlayableRelease() { LibraryState::instance().failPlayable(m_page); }

private:
    Pager::Page m_page;
};

// Loads run on after the view is closed, so the toast is tied to a mounted library view and a late
// failure stays silent.
void libraryLoadsShowErrorWhenMounted(const ApiReply &reply)
{
    if (LibraryState::instance().isLibraryViewMounted())
        reply.showErrorToast(5000);
}

// The started load has ended and this library is still the one shown: its
// loader may go. The newest load owns it otherwise.
void libraryLoadsClearLoader(bool showLoader, bool current)
{
    // A load started without the loader must not switch it off, because another load may be
    // showing it.
    if (showLoader && current)
        LibraryState::instance().setIsLoading(false);
}

} // namespace

// ---- LibrarySections ----

bool LibrarySections::isSection(const QString &key) { return ProfileLibraryTabs::allTabs().contains(key); }

QString LibrarySections::title(const QString &key)
{
    if (key == savedPlaylists)
        return QStringLiteral("Playlists");
    if (key == ownedCollectibles)
        return QStringLiteral("Collectibles");
    return Formatters::capitalizeString(key);
}

// A missing key equals neither special key and reaches the last line, giving "No saved items in
// library"; the key "songs" gives "No songs in library".
QString LibrarySections::emptyText(const std::optional<QString> &key)
{
    if (key == ownedCollectibles)
        return QStringLiteral("No owned collectibles in library");
    if (key == savedPlaylists)
        return QStringLiteral("No saved playlists");
    return QStringLiteral("No ") + key.value_or(QStringLiteral("saved items")) + QStringLiteral(" in library");
}

// ---- LibraryActions ----

LibraryActions &LibraryActions::instance()
{
    // The instance is never deleted, so references to it stay valid until the process ends,
    // whatever the order in which other statics are destroyed.
    static LibraryActions *s = new LibraryActions;
    return *s;
}

// Library loads started so far; a reply of an earlier one is not shown.
static quint64 s_libraryStarts = 0;

LibraryState &LibraryActions::state() const { return LibraryState::instance(); }

void LibraryActions::clearPlayerPlayPageType() { MusicPlayState::instance().setPlayPageType(std::nullopt); }

// Resets the state, settles whose library is shown, then starts the tabs load. A given model is
// used as it is; otherwise the keyword comes from profileJSON, or from the signed-in profile when
// that is no object.
QCoro::Task<void> LibraryActions::loadLibrary(bool getDataFromCache,
                                              std::optional<LibraryPageDataModel> libraryPageDataModel,
                                              QJsonValue profileJSON, bool storeDataInCache)
{
    // A later start wins over one still waiting for the signed-in keyword.
    const quint64 start = ++s_libraryStarts;

    LibraryState &s = state();
    // The reset is done before the first wait. With the model cleared, no ticket counts as
    // current, so replies for the previous library that arrive while the keyword is awaited are
    // not shown.
    s.startNewList();
    clearPlayerPlayPageType();
    s.setUserWalletId(std::nullopt);
    s.setLibraryPageDataModel(std::nullopt);

    bool own = false;
    if (libraryPageDataModel) {
        own = libraryPageDataModel->libraryIsOwn;
        s.setLibraryPageDataModel(libraryPageDataModel);
    } else {
        const QString loggedIn = co_await Utils::getActingProfileKeyword();
        // If a second call raised the count from 1 to 2 during the wait, the first resumes with
        // start 1 and stops before it can replace the newer model.
        if (start != s_libraryStarts)
            co_return;
        QString keyword = loggedIn;
        own = true;
        if (profileJSON.isObject()) {
            // A profile passed in can still be the user's own, so ownership is decided by
            // comparing keywords, not by whether profileJSON was given.
            keyword = ProfilePage::fromJson(profileJSON.toObject()).keyword;
            own = keyword == loggedIn;
        }
        s.setLibraryPageDataModel(LibraryPageDataModel{.libraryProfileKeyword = keyword, .libraryIsOwn = own});
    }
    // The cache keys hold no profile keyword. Storing another profile's reply would overwrite the
    // user's own entry, and reading would show the user's data under the other profile.
    if (!own) {
        getDataFromCache = false;
        storeDataInCache = false;
    }
    // The task is not awaited: it runs on by itself, and loadLibrary finishes while the tabs are
    // still loading.
    getProfileTabs(getDataFromCache, storeDataInCache);
}

// Finds the wallet of the library's profile and records whether it owns collectibles. The keyword
// is compared after both waits, since the library can change during either of them.
QCoro::Task<void> LibraryActions::confirmUserOwnsCollectibles()
{
    LibraryState &s = state();
    const std::optional<QString> keyword = libraryLoadsKeywordOf(s);
    if (!keyword) {
        s.setOwnsCollectibles(false);
        co_return;
    }
    // The wallet id found here is the one the collectibles load would ask
    // for again: it is kept for this library.
    const QJsonValue walletId = co_await GlobalAPIActions::getUserWalletIdByProfileKeyword(*keyword);
    if (libraryLoadsKeywordOf(s) != keyword)
        co_return;
    // A wallet id that is already set is left alone, and an empty or non-text answer is not
    // stored. The ownership question below is asked with the answer as it came.
    if (walletId.isString() && !walletId.toString().isEmpty() && !s.userWalletId())
        s.setUserWalletId(walletId.toString());
    const bool owns = co_await GlobalAPIActions::confirmWalletOwnsCollectibles(walletId);
    // An answer about the previous library changes nothing of this one.
    if (libraryLoadsKeywordOf(s) == keyword)
        s.setOwnsCollectibles(owns);
}

// Fetches the tabs from cache or server, chooses the section to open and starts its two loads. Two
// tests guard the waits: the start count catches a newer loadLibrary even for the same profile,
// and the keyword catches a changed library.
QCoro::Task<void> LibraryActions::getProfileTabs(bool getDataFromCache, bool storeDataInCache)
{
    LibraryState &s = state();
    s.setIsLoading(true);
    const std::optional<QString> keyword = libraryLoadsKeywordOf(s);
    // The tabs of a load that a later one replaced would select the default
    // section again over a tab the user chose meanwhile.
    const quint64 start = s_libraryStarts;
    const auto replaced = [start] { return start != s_libraryStarts; };

    QJsonValue raw;
    if (getDataFromCache) {
        raw = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(kProfileTabsCacheKey);
        if (raw.isNull()) {
            // On a cache miss the server load takes over, loader included, and is told not to
            // store its reply.
            getProfileTabs(false, false);
            co_return;
        }
    } else {
        // This is awaited before the tabs are requested, because the choice of section below reads
        // ownsCollectibles. The cache path skips it and uses the value already in the state.
        co_await confirmUserOwnsCollectibles();
        if (replaced())
            co_return;
        const ApiMap payload1{{QStringLiteral("keyword"), keyword}};
        raw = co_await APIService::getRequest(ProfileEndpoints::getProfileTabs(), true,
                                              payload1);
    }
    if (replaced())
        co_return;
    // The loader is cleared after the test for a replaced load, so an outdated load cannot hide
    // the loader of the newer one. The listings load started below shows it again.
    s.setIsLoading(false);
    if (libraryLoadsKeywordOf(s) != keyword)
        co_return;
    const ApiReply reply(raw);
    if (!reply.success()) {
        libraryLoadsShowErrorWhenMounted(reply);
        co_return;
    }
    if (storeDataInCache)
        co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(raw, kProfileTabsCacheKey);
    // Storing was another wait, so both tests are repeated before the state is written.
    if (replaced() || libraryLoadsKeywordOf(s) != keyword)
        co_return;
    const LibraryTabsReply tabs = LibraryTabsReply::fromJson(reply.map());
    // A reply without a tab list leaves the tabs and the selected section as they were.
    if (!tabs.tabs)
        co_return;
    s.setProfileTabs(*tabs.tabs);
    if (s.isLibraryViewMounted())
        s.setDefaultListingsCount(Utils::calculateDefaultListingsCountForGrid());

    const std::optional<LibraryPageDataModel> model = s.libraryPageDataModel();
    QString section;
    bool viaSectionData = true;
    // A requested section that is a known one wins. Failing that, another profile's library opens
    // at the default section of the reply, and the user's own at saved playlists, whatever default
    // the reply names.
    const std::optional<QString> requested = model ? model->selectedLibrarySection : std::nullopt;
    if (requested && !requested->isEmpty() && LibrarySections::isSection(*requested)) {
        section = *requested;
    } else if (!model || !model->libraryIsOwn) {
        // With nothing to open by default, owned collectibles are the last resort. If there are
        // none either, the load ends without selecting a section, and a mounted view says that the
        // library is empty.
        if (tabs.libraryEmpty || !tabs.defaultSection) {
            if (!s.ownsCollectibles()) {
                if (s.isLibraryViewMounted())
                    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                                          QStringLiteral("User library empty"), 5000);
                co_return;
            }
            section = LibrarySections::ownedCollectibles;
            viaSectionData = false;
        } else {
            section = *tabs.defaultSection;
        }
    } else {
        section = LibrarySections::savedPlaylists;
        viaSectionData = false;
    }
    // The section is selected before its loads start: their replies are
    // checked against it.
    s.setSelectedLibrarySection(section);
    if (viaSectionData)
        getLibrarySectionData(section, getDataFromCache, true, storeDataInCache);
    else if (section == LibrarySections::ownedCollectibles)
        getOwnedNFTs(section, getDataFromCache, true, storeDataInCache);
    else
        getSavedPlaylists(section, getDataFromCache, true, storeDataInCache);
    // This has to follow the listings load. That load runs up to its first wait and has taken its
    // page by then, so currentPage gives the songs load the same page. For owned collectibles,
    // where the page may be taken later, the songs load returns at once.
    getPlayableLibrarySectionSongs(section, getDataFromCache, storeDataInCache);
}

// This and the next two methods differ in the kind they pass on; paging, caching and checks are
// shared in loadListings.
QCoro::Task<void> LibraryActions::getSavedPlaylists(QString section, bool getDataFromCache, bool showLoader,
                                                    bool storeDataInCache)
{
    co_await loadListings(ListingsKind::SavedPlaylists, section, getDataFromCache, showLoader, storeDataInCache);
}

QCoro::Task<void> LibraryActions::getLibrarySectionData(QString section, bool getDataFromCache, bool showLoader,
                                                        bool storeDataInCache)
{
    co_await loadListings(ListingsKind::SectionData, section, getDataFromCache, showLoader, storeDataInCache);
}

QCoro::Task<void> LibraryActions::getOwnedNFTs(QString section, bool getDataFromCache, bool showLoader,
                                               bool storeDataInCache)
{
    co_await loadListings(ListingsKind::OwnedNfts, section, getDataFromCache, showLoader, storeDataInCache);
}

// Picks the load by the section key alone, so callers such as a scroll need not know which
// endpoint serves a section.
QCoro::Task<void> LibraryActions::getSectionListings(QString section, bool getDataFromCache, bool showLoader,
                                                     bool storeDataInCache)
{
    if (section == LibrarySections::ownedCollectibles)
        co_await getOwnedNFTs(section, getDataFromCache, showLoader, storeDataInCache);
    else if (section == LibrarySections::savedPlaylists)
        co_await getSavedPlaylists(section, getDataFromCache, showLoader, storeDataInCache);
    else
        co_await getLibrarySectionData(section, getDataFromCache, showLoader, storeDataInCache);
}

// Loads one page of a section. The steps are wallet id if needed, page, request, checks, landing
// and storing. An early end has to clear the loader where this load still owns it, and the page
// goes back through the guard.
QCoro::Task<void> LibraryActions::loadListings(ListingsKind kind, QString section, bool getDataFromCache,
                                               bool showLoader, bool storeDataInCache)
{
    LibraryState &s = state();
    if (showLoader)
        s.setIsLoading(true);
    const std::optional<QString> keyword = libraryLoadsKeywordOf(s);
    const QString cacheKey = listingsCacheKey(section);
    const bool nfts = kind == ListingsKind::OwnedNfts;

    // The collectibles request is addressed by wallet, so the id must be known first. This comes
    // before a page is taken, so giving up here leaves no page to hand back.
    if (nfts && !s.userWalletId()) {
        QJsonValue walletId;
        if (keyword)
            walletId = co_await GlobalAPIActions::getUserWalletIdByProfileKeyword(*keyword);
        const bool sameLibrary = libraryLoadsKeywordOf(s) == keyword;
        if (sameLibrary && walletId.isString() && !walletId.toString().isEmpty())
            s.setUserWalletId(walletId.toString());
        // Either the library changed during the wait or the profile has no usable wallet. The
        // loader is cleared in the second case, and then only while this section is still
        // selected.
        if (!sameLibrary || !s.userWalletId()) {
            libraryLoadsClearLoader(showLoader, sameLibrary && s.selectedLibrarySection() == section);
            co_return;
        }
    }

    // The ticket: what the reply must still match to be shown.
    const LibraryLoadTicket ticket{section, keyword, s.takeListingsPage()};
    // Declared once the page is taken, so the returns below release it without a call of their
    // own.
    const LibraryLoadsPageRelease pageRelease(ticket);
    const Pager::Page &page = ticket.page;
    // Collectibles are paged by a cursor of two parts separated by a space: "0.0.5 7" is sent as
    // lastNftId "0.0.5" and lastNftSerial "7". The first page has no cursor, and "0 0" makes both
    // fields "0". The other kinds page by offset.
    const QString cursor = page.cursor.isEmpty() ? QStringLiteral("0 0") : page.cursor;

    QString url;
    ApiMap query;
    switch (kind) {
    case ListingsKind::SavedPlaylists:
        url = ProfileEndpoints::getProfilePlaylists();
        query = ApiMap{{QStringLiteral("keyword"), keyword},
                       {QStringLiteral("offset"), page.offset},
                       {QStringLiteral("count"), page.pageSize}};
        break;
    case ListingsKind::SectionData:
        url = ProfileEndpoints::getProfileLibrarySectionData();
        query = ApiMap{{QStringLiteral("keyword"), keyword},
                       {QStringLiteral("section"), section},
                       {QStringLiteral("offset"), page.offset},
                       {QStringLiteral("count"), page.pageSize}};
        break;
    case ListingsKind::OwnedNfts:
        url = NFTEndpoints::getHederaAccountNFTDetails();
        query = ApiMap{{QStringLiteral("accountId"), s.userWalletId()},
                       {QStringLiteral("lastNftId"), cursor.section(QLatin1Char(' '), 0, 0)},
                       {QStringLiteral("lastNftSerial"), cursor.section(QLatin1Char(' '), 1, 1)},
                       {QStringLiteral("count"), page.pageSize}};
        break;
    }

    QJsonValue raw;
    if (getDataFromCache) {
        raw = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(cacheKey);
        if (raw.isNull()) {
            // That load owns the loader and the page now.
            loadListings(kind, section, false, showLoader, false);
            co_return;
        }
    } else {
        raw = co_await APIService::getRequest(url, true, query);
    }

    // A bare text in place of an object is treated as no data for this kind: the load ends without
    // a toast.
    if (kind == ListingsKind::SectionData && raw.isString()) {
        libraryLoadsClearLoader(showLoader, ticket.current(s));
        co_return;
    }
    const ApiReply reply(raw);
    if (!reply.success()) {
        libraryLoadsShowErrorWhenMounted(reply);
        libraryLoadsClearLoader(showLoader, ticket.current(s));
        co_return;
    }
    // The array sits under a different name in each kind of reply, so the name is chosen here and
    // the parsing can be shared.
    const QString listKey = kind == ListingsKind::SavedPlaylists ? QStringLiteral("playlists")
        : kind == ListingsKind::SectionData                      ? QStringLiteral("listings")
                                                                 : QStringLiteral("nfts");
    const LibraryListReply landed = LibraryListReply::fromJson(reply.map(), listKey);
    if (!landed.list) {
        libraryLoadsClearLoader(showLoader, ticket.current(s));
        co_return;
    }
    const QJsonArray &list = *landed.list;

    // A collectibles reply that cannot say whether more follow is not kept.
    const bool cacheable = !nfts || landed.hasMoreData.has_value();
    const bool isCurrent = ticket.current(s);
    // An unset hasMoreData is not equal to false, so the last argument is true only when a
    // collectibles reply plainly says that nothing follows.
    if (isCurrent && s.landListings(page, list, nfts && landed.hasMoreData == false)) {
        // The offline copy is made from the first page of an ordinary section, and only if that
        // page was accepted.
        if (page.first && kind == ListingsKind::SectionData)
            OfflineListingsCachingActions::cacheMusicFromListingsForOfflineAppFunctionality(list);
    }
    // The cache key names the section but no offset, so storing a later page would overwrite the
    // first one.
    if (storeDataInCache && cacheable && page.first)
        co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(raw, cacheKey);
    // Current when it arrived, and still the same library and section.
    libraryLoadsClearLoader(showLoader, isCurrent && ticket.current(s));
}

// Loads the songs that can be played from the page the listings load has taken. It shows no
// loader, and landing is left to LibraryState, which keeps the pages in order.
QCoro::Task<void> LibraryActions::getPlayableLibrarySectionSongs(QString section, bool getDataFromCache,
                                                                 bool storeDataInCache)
{
    // Owned collectibles have no songs request; returning before the guard exists means that no
    // page is reported as failed.
    if (section == LibrarySections::ownedCollectibles)
        co_return;
    LibraryState &s = state();
    const std::optional<QString> keyword = libraryLoadsKeywordOf(s);
    const QString cacheKey = playableSongsCacheKey(section);
    // The songs of the page the listings load asks for.
    const LibraryLoadTicket ticket{section, keyword, s.currentPage()};
    const Pager::Page &page = ticket.page;
    const LibraryLoadsPlayableRelease playableRelease(page);

    QString url;
    ApiMap query;
    // The playlists endpoint needs no section, as its address already implies it; the general one
    // has to be told which section is meant.
    if (section == LibrarySections::savedPlaylists) {
        url = ProfileEndpoints::getPlayableProfilePlaylistsSongs();
        query = ApiMap{{QStringLiteral("keyword"), keyword},
                       {QStringLiteral("offset"), page.offset},
                       {QStringLiteral("count"), page.pageSize}};
    } else {
        url = ProfileEndpoints::getProfileLibrarySectionPlayableSongs();
        query = ApiMap{{QStringLiteral("keyword"), keyword},
                       {QStringLiteral("offset"), page.offset},
                       {QStringLiteral("count"), page.pageSize},
                       {QStringLiteral("section"), section}};
    }

    QJsonValue raw;
    if (getDataFromCache) {
        raw = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(cacheKey);
        if (raw.isNull()) {
            // Awaited: that load lands this page's songs.
            co_await getPlayableLibrarySectionSongs(section, false, false);
            co_return;
        }
    } else {
        raw = co_await APIService::getRequest(url, true, query);
    }
    // A bare text means no songs here, so the load ends quietly and the guard lets later pages
    // show.
    if (raw.isString())
        co_return;
    const ApiReply reply(raw);
    if (!reply.success()) {
        libraryLoadsShowErrorWhenMounted(reply);
        co_return;
    }
    const std::optional<PlayPage> entities = PlayableEntitiesReply::fromJson(reply.map()).entities;
    if (!entities)
        co_return;
    // Storing below does not depend on this test: a first page that came too late to be shown is
    // still kept for its section.
    if (ticket.current(s))
        s.landPlayable(page, *entities);
    if (storeDataInCache && page.first)
        co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(raw, cacheKey);
}
