#pragma once
// The library page: the user's own library or another profile's, its
// section tabs, the listings of the selected section as cards or tiles
// (incremental loading over one ListingsModel), the play-all control, paging
// on scroll, pull to refresh and swiping between tabs. The data live in
// LibraryState and every load goes through LibraryActions; this model only
// shows them and starts the loads.

#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listing_screen_model.h"

#include <QCoroQmlTask>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>


// The library page as the play page of its items.
class LibraryPageContext : public ListingPageContext {
    Q_OBJECT
public:
    explicit LibraryPageContext(QObject *parent = nullptr);
    PlayPage playableEntities() const override;
    QString playPageType() const override { return QStringLiteral("library"); }
    QCoro::Task<PlayPage> loadMoreForPlayer() override;
    std::function<void()> refreshPlaylistsAction() const override;

    // The player needs more songs of the library: the next page of playable
    // songs (awaited), then its listings; the playable list as it then stands.
    static QCoro::Task<PlayPage> loadMoreDataForPlayer();
    // A playlist was deleted: the saved playlists from their first page.
    static void refreshSavedPlaylists();
};

class LibraryScreenContentModel : public ListingScreenModel {
    Q_OBJECT
    QML_ELEMENT
    // Set by the view: the profile whose library is shown (none for the own
    // library or an app link) and the page name of the placing screen.
    Q_PROPERTY(QVariant profileJSON READ profileJSONValue WRITE setProfileJSONValue NOTIFY profileJSONChanged)

    Q_PROPERTY(QStringList libraryTabs READ libraryTabs NOTIFY stateChanged)
    Q_PROPERTY(QStringList libraryTabTitles READ libraryTabTitles NOTIFY stateChanged)
    Q_PROPERTY(QString selectedSection READ selectedSection NOTIFY stateChanged)
    Q_PROPERTY(bool isOwnedCollectibles READ isOwnedCollectibles NOTIFY stateChanged)
    Q_PROPERTY(bool isSavedPlaylists READ isSavedPlaylists NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasListings READ hasListings NOTIFY stateChanged)
    Q_PROPERTY(bool showAppBar READ showAppBar NOTIFY stateChanged)
    Q_PROPERTY(QString appBarSubtitle READ appBarSubtitle NOTIFY stateChanged)
    Q_PROPERTY(bool showHeaderRow READ showHeaderRow NOTIFY stateChanged)
    Q_PROPERTY(bool showTabRow READ showTabRow NOTIFY stateChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
    Q_PROPERTY(int placeholderCount READ placeholderCount NOTIFY stateChanged)
    Q_PROPERTY(bool showPlayAll READ showPlayAll NOTIFY stateChanged)

public:
    explicit LibraryScreenContentModel(QObject *parent = nullptr);
    ~LibraryScreenContentModel() override;

    QJsonValue profileJSON() const { return m_profileJSON; }
    void setProfileJSON(const QJsonValue &profileJSON);
    // The route's value as the view has it.
    QVariant profileJSONValue() const { return profileJSON().toVariant(); }
    void setProfileJSONValue(const QVariant &value);

    QStringList libraryTabs() const { return m_libraryTabs; }
    QStringList libraryTabTitles() const;
    QString selectedSection() const;
    bool isOwnedCollectibles() const;
    bool isSavedPlaylists() const;
    bool isLoading() const;
    bool hasListings() const;
    bool showAppBar() const;
    QString appBarSubtitle() const;
    bool showHeaderRow() const;
    bool showTabRow() const;
    bool showEmptyState() const;
    QString emptyText() const;
    int placeholderCount() const;
    bool showPlayAll() const;

    // The page sets itself up (at start and on a new configuration).
    void initPage();
    Q_INVOKABLE void selectLibraryTab(int index);
    // Scrolling reached the end: the next page of the section.
    void loadMoreData() override;
    // Pull to refresh and the empty state's refresh: the first page again.
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();

    QCoro::Task<void> handlePullToRefreshTask();

Q_SIGNALS:
    void profileJSONChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;
    int tabCount() const override { return int(m_libraryTabs.size()); }
    int currentTabIndex() const override;
    void selectTabAt(int index) override { selectLibraryTab(index); }
    NavigationShellPages branchBefore() const override { return NavigationShellPages::discover; }
    NavigationShellPages branchAfter() const override { return NavigationShellPages::wallet; }
    const QJsonArray &stateListings() const override;
    int stateListingsCount() const override;
    void setStateDefaultListingsCount(int count) override;
    std::function<QCoro::Task<PlayPage>()> playerLoadMore() const override
    {
        return &LibraryPageContext::loadMoreDataForPlayer;
    }

private:
    void libraryChanged();
    void recomputeTabs();
    void checkAppLinking();
    bool isOtherProfile() const;

    QJsonValue m_profileJSON;
    QStringList m_libraryTabs;
    bool m_appLinkingScheduled = false;
    bool m_initialized = false;
};
