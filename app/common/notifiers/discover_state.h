#pragma once
// State of the discover screen, shared by discover, the header-bar search,
// deep links and the session bootstrap: the tab and filters in force, the
// listings and playable songs loaded so far, the pager of the listings, the loaders,
// the titles, the key of the latest discover request (by which replies to
// older requests are dropped), the suggestion lists of the filters sheet and
// the filters an opened web address asks for. One instance per process, made
// on first use, never freed. Setters store and notify at once unless told
// not to (the same value notifies again). It sends no request.

#include "common/models/discover_filters_model.h"
#include "common/models/discover_values.h"
#include "common/notifiers/discover_screen_model.h"
#include "common/utils/paged_listings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

class DiscoverState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kStartListingsCount = 20;

    static DiscoverState &instance();
    static DiscoverState *create(QQmlEngine *, QJSEngine *);

    // The discover screen while it is shown; the loads' error toasts show only then.
    QObject *buildContext() const { return m_buildContext; }
    void setBuildContext(QObject *context);
    bool isDiscoverScreenMounted() const { return !m_buildContext.isNull(); }

    // ---- paging ----
    // The listings and their playable songs are asked for page by page on
    // one pager; the songs of a page go with that page's listings. A tab,
    // filter or search change, a refresh and a logout start a new generation:
    // replies asked for before it are dropped.

    // The offset of the page the loads ask for.
    int offset() const { return m_paged.currentPage().offset; }
    // The last page came (an empty page, or a link's single entity):
    // scrolling asks for no further page.
    bool listingsEnded() const { return m_paged.ended(); }
    // A new list: no listings, no songs, page one next.
    void startNewList();
    // Page one next; what is shown stays until it lands (a refresh).
    void restartPaging();
    // The page after the one that landed, or a failed page again; false
    // while a page is out or after the last.
    bool advancePage();
    // The page a listings load asks for: the page the last start or advance
    // named (a page already out is asked for again and its earlier request
    // dropped); a page that landed already starts the list again.
    Pager::Page takeListingsPage();
    // The page a songs load asks for.
    const Pager::Page &currentPage() const { return m_paged.currentPage(); }
    // Whether `page` belongs to the list shown now.
    bool isCurrentGeneration(const Pager::Page &page) const;
    // A listings reply of `page`: false when it is stale. The songs of the
    // link's single entity and the other lists end with the last page.
    bool landListings(const Pager::Page &page, const QJsonArray &listings, bool serverEnd = false);
    // A listings load of `page` that brought no list: the page is asked for again.
    void failListings(const Pager::Page &page);
    // A songs reply of `page`: false when it is stale or that page's songs landed already.
    bool landPlayable(const Pager::Page &page, const PlayPage &entities);
    // A songs load of `page` that ended without its songs: the songs of later
    // pages no longer wait for it.
    void failPlayable(const Pager::Page &page);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool value);
    bool isLoadingPlayableEntities() const { return m_isLoadingPlayableEntities; }
    void setIsLoadingPlayableEntities(bool value);
    bool isShowingSearchResults() const { return m_isShowingSearchResults; }
    void setShowingSearchResults(bool value);
    int defaultListingsCount() const { return m_defaultListingsCount; }
    void setDefaultListingsCount(int value);

    const QJsonArray &listingsJSON() const { return m_paged.listings(); }
    int listingsCount() const { return m_paged.listingsCount(); }
    const PlayPage &playableDiscoverEntities() const { return m_paged.playable(); }
    int playableEntitiesCount() const { return m_paged.playableCount(); }

    bool isSingleEntityViewShowing() const { return m_isSingleEntityViewShowing; }
    void setSingleEntityViewShowing(bool value);
    bool singleEntityViewAlreadyShown() const { return m_singleEntityViewAlreadyShown; }
    void setSingleEntityViewAlreadyShown(bool value);

    // One of DiscoverConstants::allTabs (Artists at start).
    QJsonObject selectedTab() const { return m_selectedTab; }
    QString selectedTabTitle() const { return m_selectedTabValue.title; }
    QString selectedTabPathValue() const { return m_selectedTabValue.pathValue; }
    void setSelectedTab(const QJsonObject &tab);

    QString pageTitle() const { return m_pageTitle; }
    void setPageTitle(const QString &value);
    QString timeRankingTitle() const { return m_timeRankingTitle; }
    void setTimeRankingTitle(const QString &value);
    QString pageSubTitle() const { return m_pageSubTitle; }
    void setPageSubTitle(const QString &value);

    const std::optional<QString> &latestRequestKey() const { return m_latestRequestKey; }
    void setLatestRequestKey(const std::optional<QString> &value);

    // The discover screen's model (its search field); set by the screen
    // without a notice, none while no screen has made one.
    DiscoverScreenModel *discoverScreenModel() const { return m_discoverScreenModel; }
    void setDiscoverScreenModel(DiscoverScreenModel *model) { m_discoverScreenModel = model; }

    // The filters in force; none until the screen or the bootstrap first sets them.
    const std::optional<DiscoverFiltersModel> &localDiscoverFiltersModel() const { return m_localDiscoverFiltersModel; }
    void setLocalDiscoverFiltersModel(const DiscoverFiltersModel &model, bool shouldNotifyListeners = true);

    bool loadingDropupFilters() const { return m_loadingDropupFilters; }
    void setLoadingDropupFilters(bool value);
    QStringList allLocationsList() const { return m_allLocations; }
    void setAllLocationsList(const QStringList &value);
    QStringList topLocationsList() const { return m_topLocations; }
    void setTopLocationsList(const QStringList &value);
    QStringList allGenresList() const { return m_allGenres; }
    void setAllGenresList(const QStringList &value);
    QStringList topGenresList() const { return m_topGenres; }
    void setTopGenresList(const QStringList &value);
    QStringList allInstrumentsList() const { return m_allInstruments; }
    void setAllInstrumentsList(const QStringList &value);
    QStringList topInstrumentsList() const { return m_topInstruments; }
    void setTopInstrumentsList(const QStringList &value);

    bool showingAppLinkingDiscoverData() const { return m_showingAppLinkingDiscoverData; }
    void setShowingAppLinkingDiscoverData(bool value);

    // Filters an opened web address asks for, until the discover screen takes them over.
    const std::optional<DiscoverFiltersModel> &appLinkingDiscoverFiltersModel() const
    {
        return m_appLinkingDiscoverFiltersModel;
    }
    void setAppLinkingDiscoverFiltersModel(const std::optional<DiscoverFiltersModel> &model,
                                           bool shouldNotifyListeners = true);

    // A sub-noun in force shows the filter button everywhere; without one the
    // drops, playlists and favorites-feed tabs have none.
    bool showFilterButton() const;

    // Forgets the link filters and strips the link fields from the filters in
    // force. No notice.
    void resetDiscoverAppLinkingData();
    // `filters` with its six plain fields kept, marked as coming from a tab
    // and without any link field.
    static DiscoverFiltersModel withoutLinkData(const DiscoverFiltersModel &filters);

    // Everything back to a new process's state, with one notice: the
    // signed-in user's listings, filters and suggestions go with the session.
    void resetForLogout();

Q_SIGNALS:
    // Every change notice.
    void notified();
    void localDiscoverFiltersModelChanged();
    void appLinkingDiscoverFiltersModelChanged();
    // The listings were replaced.
    void listingsChanged();
    // A page added `count` listings from index `first`.
    void listingsAppended(int first, int count);
    void playableEntitiesChanged();

private:
    DiscoverState();

    QPointer<QObject> m_buildContext;
    PagedListings m_paged{Pager::Kind::Offset, kStartListingsCount};
    bool m_isLoading = false;
    bool m_isLoadingPlayableEntities = false;
    bool m_isShowingSearchResults = false;
    int m_defaultListingsCount = kStartListingsCount;
    bool m_isSingleEntityViewShowing = false;
    bool m_singleEntityViewAlreadyShown = false;
    QJsonObject m_selectedTab;
    // The selected tab read once.
    DiscoverTab m_selectedTabValue;
    QString m_pageTitle;
    QString m_timeRankingTitle;
    QString m_pageSubTitle;
    std::optional<QString> m_latestRequestKey;
    QPointer<DiscoverScreenModel> m_discoverScreenModel;
    std::optional<DiscoverFiltersModel> m_localDiscoverFiltersModel;
    bool m_loadingDropupFilters = false;
    QStringList m_allLocations;
    QStringList m_topLocations;
    QStringList m_allGenres;
    QStringList m_topGenres;
    QStringList m_allInstruments;
    QStringList m_topInstruments;
    bool m_showingAppLinkingDiscoverData = false;
    std::optional<DiscoverFiltersModel> m_appLinkingDiscoverFiltersModel;
};
