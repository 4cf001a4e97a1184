#pragma once
// The loads that fill DiscoverState: a page of listings for the selected
// tab, filters and search text, the playable songs of the same page, the URL
// path the platform derives from a noun and filters, the sub-noun counts, the
// suggestion lists of the filters sheet, the default filters, and the
// debounced search that the header bar's and the discover screen's search
// fields start. One instance per process.
//
// Loads are not cancelled. Each stores the key of what it asks for in
// DiscoverState; a reply is applied only while that key is still the latest
// and the tab it was asked for is still selected, and while its page is the
// one DiscoverState's pager waits for. The loader flags belong to the newest
// load of their kind, which clears them however it ends. A page that brings
// no list is asked for again; an empty page ends the paging until
// the list starts again. Only
// replies that carry their list are kept in the preference caches, one entry
// per tab, noun and filters (first pages only).

#include "common/utils/ordered_json.h"
#include "common/models/discover_filters_model.h"
#include "common/services/api_payload.h"
#include "common/utils/pager.h"
#include "common/utils/restartable_timer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroSignal>
#include <QCoroTask>

#include <memory>
#include <optional>

class DiscoverState;
class DiscoverScreenModel;

class DiscoverActions : public QObject {
    Q_OBJECT

public:
    static constexpr int kSearchDebounceMs = 1200;
    // The wait after switching to the discover branch before the search loads.
    static constexpr int kBranchSwitchSettleMs = 1000;
    // The noun that searches every kind at once.
    static inline const QString kSearchAllNoun = QStringLiteral("artists-albums-songs-videos-drops");

    static inline const QString kListingsCacheKey = QStringLiteral("discoverListingsPreloadData");
    static inline const QString kPlayableSongsCacheKey = QStringLiteral("discoverPlayableSongsPreloadData");
    static inline const QString kFiltersCacheKey = QStringLiteral("discoverFilters");

    static DiscoverActions &instance();
    DiscoverState &discoverState() const;

    // Cancels the pending search and starts it again after 1200 ms (at once
    // when `immediate`). When it runs away from the discover page: one light
    // haptic impact, the switch to the discover branch and a wait of 1000 ms.
    void runDiscoverSearch(QObject *context, bool immediate);
    bool searchPending() const;
    // The pending search goes (the discover screen closes, the user logs out).
    void cancelPendingSearch();

    // One page of listings into DiscoverState.
    QCoro::Task<void> getDiscoverListingsData(DiscoverScreenModel *discoverModel = nullptr,
                                              bool getDataFromCache = false, bool showLoader = true,
                                              bool storeDataInCache = false);
    // The playable songs of the same page.
    QCoro::Task<void> getPlayableDiscoverSongs(DiscoverScreenModel *discoverModel = nullptr,
                                               bool getDataFromCache = false, bool storeDataInCache = false);
    // The URL path for a noun (and the filters in force when `applyFilters`),
    // without its outer slashes; none on failure. Without a network request:
    // the JSON text of the lookup's parameters. Each call asks the platform.
    QCoro::Task<std::optional<QString>> getUrlPathFromFilters(QString noun, bool applyFilters,
                                                              bool makeNetworkRequest = true);
    // Merges a reply's sub-noun counts, in the reply's order, into
    // FiltersState's sub-noun list.
    void addSubNouns(bool isFirstPage, const OrderedJson::Members &counts);
    // The members of a reply's "counts" in the order its text gives them;
    // without the text (a reply kept in the cache) in the map's own order.
    static OrderedJson::Members countsInOrder(const QJsonObject &reply, const QByteArray &text);
    // The suggestion lists of the filters sheet.
    QCoro::Task<void> getDiscoverFilters(bool getDataFromCache, bool storeDataInCache = false);
    // Hottest Today, music enforced, from a tab; the link entity of a pending
    // link kept.
    void setDefaultFilters(bool shouldNotifyListeners = true);
    // The session's start: the default filters, then discover's first page,
    // songs and filter lists, from the network (and stored) when `online`,
    // else from what was stored. Started, not awaited.
    void preloadForSession(bool online);

    // The text a load searches with: the header's trimmed search text when
    // not empty, else the discover screen's (trimmed), else "".
    static QString searchText(DiscoverScreenModel *discoverModel = nullptr);
    // Kept for callers that pass the screen's text themselves.
    static QString searchText(const QString &discoverScreenSearchText);

    // ---- request building, public for the tests ----
    // The standard query parameters of the filters in force (without paging).
    ApiMap standardParameters(const QString &searchText) const;
    // The path-lookup parameters of a noun.
    ApiMap pathLookupParameters(const QString &noun, bool applyFilters) const;
    // The noun of a standard request.
    QString standardNoun(const QString &searchText) const;
    // The link path of filters that name a song or album; none otherwise.
    static std::optional<QString> linkPath(const DiscoverFiltersModel &filters);
    // The preference key of a cached first page: the base key, "-" and the
    // request's noun, filters and parameters.
    static QString cacheKeyFor(const QString &baseKey, const QString &requestIdentity);

    // The logout puts discover back to a new process's state: its listings,
    // filters and suggestions, the pending search cancelled.
    static void resetForLogout();
    // Tests move time on themselves.
    void setTimers(std::unique_ptr<RestartableTimer> debounce, std::unique_ptr<RestartableTimer> settle);

Q_SIGNALS:
    // A search is due, with its text; its loads start right after.
    void searchRequested(const QString &searchText);

private:
    DiscoverActions();
    void runSearch();
    void startSearchLoads();
    const DiscoverFiltersModel &filtersInForce();
    bool isPlaylistsCase(const QString &tab, const QString &searchText, bool fromTab, bool hasSubNoun) const;
    bool isFavoritesCase(const QString &tab, const QString &searchText, bool fromTab, bool hasSubNoun) const;
    void showErrorWhenMounted(const QJsonValue &reply) const;
    QCoro::Task<std::optional<QString>> lookUpPath(ApiMap params);

    // The standard listings of a page and their playable songs ask alike: by
    // the noun of the search (or the selected tab) and, without a search,
    // the filters in force.
    struct StandardRequest {
        QString noun;
        bool filtered = false;
        // The path lookup's parameters as text, and with the query: what
        // the request is cached under.
        QString lookupText;
        QString identity;
        // The request's key (none offline), stored as the latest one: at once
        // for a search, else only when no load stored one meanwhile.
        std::optional<QString> key;
        // The platform's path for it; none when it is unknown or offline.
        std::optional<QString> path;
        bool onlineForCache = true;
        // The query without paging; none unless filtered.
        ApiMap params;
        // There is something to read: the platform's path, or offline the cache.
        bool readable(bool getDataFromCache) const { return path || (getDataFromCache && !onlineForCache); }
    };
    QCoro::Task<StandardRequest> standardRequest(QString search, int pageSize, int offset, bool getDataFromCache);

    // What a load asked for and what came back: the request's key, the reply
    // (undefined when nothing was read) and, for a standard request, the
    // cache entry its first page is kept under.
    struct Fetch {
        std::optional<QString> key;
        QJsonValue raw;
        // The body's text of a reply from the network (its members' order).
        QByteArray text;
        QString cacheKey;
        // The cache held nothing while the device is online and the request
        // is still the latest: the load runs again from the network.
        bool retryOnline = false;
    };
    // Each request of a load, written once for the listings and their
    // playable songs, which differ only in `endpoint`. A link's one entity,
    // by its path; its key the latest when `storeKey`.
    QCoro::Task<Fetch> fetchLink(QString endpoint, QString link, bool storeKey);
    // A list paged by count and offset alone (never cached: none is read
    // from the cache); its key is `keyEndpoint` and the paging.
    QCoro::Task<Fetch> fetchPaged(QString endpoint, QString keyEndpoint, Pager::Page page, bool storeKey,
                                  bool getDataFromCache);
    // A standard request that is readable: on the platform's path with the
    // paging, or its first page from the cache.
    QCoro::Task<Fetch> fetchStandard(QString endpoint, StandardRequest request, Pager::Page page, QString cacheKey,
                                     bool getDataFromCache);
    // The reply's body while it is still wanted: read, of the latest request
    // and of the tab still selected; a first page that carries `listKey` is
    // kept in the cache first when `store`. None otherwise.
    QCoro::Task<std::optional<QJsonObject>> wantedReply(Fetch fetch, QString listKey, bool store, int offset,
                                                        QString tab);
    // `key` becomes the latest request's key.
    void storeLatestKey(const std::optional<QString> &key);

    std::unique_ptr<RestartableTimer> m_debounce;
    std::unique_ptr<RestartableTimer> m_settle;
    // The newest listing and playable-songs loads: they own the loader flags.
    quint64 m_listingLoads = 0;
    quint64 m_playableLoads = 0;
    // Every store of a request key; a load that stores after an await does
    // so only when no other load has stored one meanwhile.
    quint64 m_keyStamps = 0;
};
