#pragma once
// The discover screen: tabs, sub-noun chips, its own search field on narrow
// windows, titles, the listings as cards or tiles over one incremental
// model, placeholders and the empty message, paging on scroll, pull to
// refresh, play all, swipes between tabs and branches, the filters sheet,
// the filters of an opened web address, and the quick view of a single
// result. Every load goes through DiscoverActions into DiscoverState; this
// model shows them and starts the loads.

#include "common/models/discover_filters_model.h"
#include "common/notifiers/discover_screen_model.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listing_screen_model.h"

#include <QCoroQmlTask>
#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The discover page as the play page of its items.
class DiscoverPageContext : public ListingPageContext {
    Q_OBJECT
public:
    explicit DiscoverPageContext(QObject *parent = nullptr);
    PlayPage playableEntities() const override;
    QString playPageType() const override { return QStringLiteral("discover"); }
    QCoro::Task<PlayPage> loadMoreForPlayer() override { return loadMoreDataForPlayer(); }

    // The next page of playable songs (awaited), then its listings; the
    // playable list as it then stands.
    static QCoro::Task<PlayPage> loadMoreDataForPlayer();
};

class DiscoverScreenWidgetState : public ListingScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DiscoverScreenModel *screenModel READ screenModel CONSTANT)
    Q_PROPERTY(QStringList tabTitles READ tabTitles CONSTANT)
    Q_PROPERTY(int highlightedTabIndex READ highlightedTabIndex NOTIFY stateChanged)
    Q_PROPERTY(int selectedTabIndex READ selectedTabIndex NOTIFY stateChanged)
    Q_PROPERTY(QStringList subNouns READ subNouns NOTIFY stateChanged)
    Q_PROPERTY(bool showSubNouns READ showSubNouns NOTIFY stateChanged)
    Q_PROPERTY(QString selectedSubNoun READ selectedSubNoun NOTIFY stateChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY stateChanged)
    Q_PROPERTY(QString timeRankingTitle READ timeRankingTitle NOTIFY stateChanged)
    Q_PROPERTY(QString pageSubTitle READ pageSubTitle NOTIFY stateChanged)
    Q_PROPERTY(bool showSubTitle READ showSubTitle NOTIFY stateChanged)
    Q_PROPERTY(bool showClearSearch READ showClearSearch NOTIFY stateChanged)
    Q_PROPERTY(bool showSearchField READ showSearchField NOTIFY layoutChanged)
    Q_PROPERTY(bool showFilterButton READ showFilterButton NOTIFY stateChanged)
    Q_PROPERTY(bool showMintButton READ showMintButton NOTIFY stateChanged)
    Q_PROPERTY(bool showPlayAll READ showPlayAll NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasListings READ hasListings NOTIFY stateChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
    Q_PROPERTY(int placeholderCount READ placeholderCount NOTIFY stateChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY stateChanged)

public:
    explicit DiscoverScreenWidgetState(QObject *parent = nullptr);
    ~DiscoverScreenWidgetState() override;

    DiscoverScreenModel *screenModel() const { return m_screenModel; }
    QStringList tabTitles() const;
    int highlightedTabIndex() const;
    int selectedTabIndex() const { return m_selectedTabIndex; }
    QStringList subNouns() const;
    bool showSubNouns() const;
    QString selectedSubNoun() const;
    QString pageTitle() const;
    QString timeRankingTitle() const;
    QString pageSubTitle() const;
    bool showSubTitle() const;
    bool showClearSearch() const;
    bool showSearchField() const;
    bool showFilterButton() const;
    bool showMintButton() const;
    bool showPlayAll() const;
    bool isLoading() const;
    bool hasListings() const;
    bool showEmptyState() const;
    QString emptyText() const;
    int placeholderCount() const;
    bool isRefreshing() const { return m_isRefreshing; }

    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void selectSubNoun(const QString &name);
    // The search field changed (debounced), or its clear icon (at once).
    Q_INVOKABLE void runSearch(bool runImmediately = false);
    Q_INVOKABLE void clearSearchField();
    // The "Clear search" link: the header's text when it has one, else the screen's.
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void openFiltersDropup();
    Q_INVOKABLE void openMap();
    void loadMoreData() override;
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();

    QCoro::Task<void> handlePullToRefreshTask();
    // Applies a filter set: reloads only when its text form differs.
    void setSelectedFilters(const DiscoverFiltersModel &filters, bool clearAppLinkingFilters = false);

protected:
    void initState(QObject *context) override;
    void disposeState() override;
    int tabCount() const override;
    int currentTabIndex() const override { return m_selectedTabIndex; }
    void selectTabAt(int index) override { selectTab(index); }
    NavigationShellPages branchBefore() const override { return NavigationShellPages::home; }
    NavigationShellPages branchAfter() const override { return NavigationShellPages::library; }
    const QJsonArray &stateListings() const override;
    int stateListingsCount() const override;
    void setStateDefaultListingsCount(int count) override;
    std::function<QCoro::Task<PlayPage>()> playerLoadMore() const override
    {
        return &DiscoverPageContext::loadMoreDataForPlayer;
    }

private:
    void afterFirstFrame();
    void discoverChanged();
    void startLoads();
    void resetDiscoverAppLinkingData();
    void checkIfAppLinkingDataAddedOrChanged();
    void loadDataSpecificToAppLinkingUrl();
    void showSingleEntityViewPageForSingleResult();
    void autoOpenFiltersDropup();
    QCoro::Task<void> openFiltersDropupTask();
    DiscoverFiltersModel tabFilters(const std::optional<QString> &subNoun) const;

    DiscoverScreenModel *m_screenModel = nullptr;
    int m_selectedTabIndex = 0;
    bool m_isRefreshing = false;
    bool m_listViewSwitchedAutomatically = false;
    bool m_linkTakeOverScheduled = false;
    bool m_singleResultScheduled = false;
    bool m_filtersSheetOpen = false;
    bool m_initialized = false;
};
