#pragma once
// State of the library screens: which profile's library is shown, its tabs,
// the selected section, the listings and playable songs loaded so far on
// their pager, the loader and the wallet of the owned collectibles. One
// instance per process, made on first use, never freed. Setters store and
// notify at once unless told not to.
//
// Paging: the sections page by offset, the owned collectibles by a cursor
// (the last token id and serial). Every load carries the page it asked for;
// another section or library, a new list or a refresh starts a new
// generation, so a reply sent before it is never shown.

#include "common/models/library_page_data_model.h"
#include "common/utils/paged_listings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

class LibraryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static LibraryState &instance();
    static LibraryState *create(QQmlEngine *, QJSEngine *);

    // ---- the library view ----
    // The library view that last set up its page; a library view counts as
    // mounted while it is set and still exists.
    QObject *pageContext() const { return m_pageContext; }
    void setPageContext(QObject *context);
    bool isLibraryViewMounted() const { return !m_pageContext.isNull(); }

    // ---- paging ----
    // The pages of the selected section: its listings and, page by page,
    // their playable songs (the collectibles have none).
    const PagedListings &paged() const;
    // The offset of the page the loads ask for.
    int offset() const { return paged().currentPage().offset; }
    // A new list for the selected section: nothing shown, page one next.
    void startNewList();
    // Page one next; what is shown stays until it lands (a refresh).
    void restartPaging();
    // The page after the one that landed, or a failed page again; false
    // while a page is out or after the last.
    bool advancePage();
    // The page a listings load asks for (see PagedListings::takeListingsPage).
    Pager::Page takeListingsPage();
    // The page a songs load asks for.
    const Pager::Page &currentPage() const { return paged().currentPage(); }
    // A listings reply of `page`: false when it is stale. A collectibles page
    // moves the cursor to its last item; `serverEnd` is the reply's word that
    // nothing follows.
    bool landListings(const Pager::Page &page, const QJsonArray &listings, bool serverEnd = false);
    // A listings load of `page` that failed: the page is asked for again.
    void failListings(const Pager::Page &page);
    // A songs reply of `page`: false when it is stale or that page's songs landed already.
    bool landPlayable(const Pager::Page &page, const PlayPage &entities);
    // A songs load of `page` that ended without its songs: the songs of later
    // pages no longer wait for it.
    void failPlayable(const Pager::Page &page);

    bool isLoading() const { return m_isLoading; }
    Q_INVOKABLE void setIsLoading(bool value);
    int defaultListingsCount() const { return m_defaultListingsCount; }
    // The size of the pages asked for from now on.
    Q_INVOKABLE void setDefaultListingsCount(int value);

    // ---- listings and playable songs ----
    const QJsonArray &listingsJSON() const { return paged().listings(); }
    int listingsCount() const { return paged().listingsCount(); }
    const PlayPage &playableLibrarySectionEntities() const { return m_sections.playable(); }
    int playableEntitiesCount() const { return m_sections.playableCount(); }
    // Paging of the selected section's listings has not ended.
    bool moreListingsAvailable() const { return !paged().ended(); }
    // Paging of the playable songs has ended with their listings.
    bool playableEnded() const { return m_sections.ended(); }

    // ---- profile, tabs, section ----
    QJsonValue profileTabs() const { return m_profileTabs; }
    void setProfileTabs(const QJsonValue &tabs);
    std::optional<QString> selectedLibrarySection() const { return m_selectedSection; }
    // Another section starts a new list.
    void setSelectedLibrarySection(const std::optional<QString> &section);
    int selectedLibraryTabIndex() const { return m_selectedTabIndex; }
    Q_INVOKABLE void setSelectedLibraryTabIndex(int index);

    // ---- collectibles ----
    std::optional<QString> userWalletId() const { return m_userWalletId; }
    void setUserWalletId(const std::optional<QString> &walletId);
    // The cursor the next collectibles page is asked from ("0" for the first).
    QString lastNftId() const;
    QString lastNftSerial() const;
    bool ownsCollectibles() const { return m_ownsCollectibles; }
    void setOwnsCollectibles(bool value);
    // The cursor text of one owned collectible: its token id and serial.
    static QString collectibleCursor(const QJsonValue &nft);

    // ---- page models ----
    const std::optional<LibraryPageDataModel> &libraryPageDataModel() const { return m_pageModel; }
    // Another library starts a new list.
    void setLibraryPageDataModel(const std::optional<LibraryPageDataModel> &model);
    bool hasLibraryPageDataModel() const { return m_pageModel.has_value(); }
    bool libraryIsOwn() const { return m_pageModel && m_pageModel->libraryIsOwn; }
    QString libraryProfileKeyword() const { return m_pageModel ? m_pageModel->libraryProfileKeyword : QString(); }

    // The library page named by the last opened web address, waiting to be shown.
    const std::optional<LibraryPageDataModel> &appLinkingModel() const { return m_appLinkingModel; }
    void setAppLinkingModel(const std::optional<LibraryPageDataModel> &model, bool shouldNotifyListeners = true);
    bool hasAppLinkingModel() const { return m_appLinkingModel.has_value(); }
    QString appLinkingProfileKeyword() const
    {
        return m_appLinkingModel ? m_appLinkingModel->libraryProfileKeyword : QString();
    }
    // Forgets that page; the navigation bars call it, without a notice, before
    // they open the library branch.
    Q_INVOKABLE void resetAppLinkingData(bool shouldNotifyListeners = false);
    // No page model (notifies).
    void resetMainPageModelData();
    // The page data and the app-link data, with one notice: nothing of an
    // earlier library (a link's profile) shows in the next one.
    void resetAllLibraryModelData();

Q_SIGNALS:
    // Every change notice.
    void notified();
    void appLinkingModelChanged();
    void listingsReset();
    void listingsAppended(int first, int count);
    void playableEntitiesChanged();

private:
    LibraryState() = default;
    PagedListings &paged();
    void startNewLists();
    void emitListings(const std::optional<PagedJsonList::Landed> &landed);

    QPointer<QObject> m_pageContext;
    bool m_isLoading = false;
    int m_defaultListingsCount = 20;
    QJsonValue m_profileTabs{QJsonValue::Null};
    std::optional<QString> m_selectedSection;
    int m_selectedTabIndex = 0;
    std::optional<QString> m_userWalletId;
    bool m_ownsCollectibles = false;
    std::optional<LibraryPageDataModel> m_pageModel;
    std::optional<LibraryPageDataModel> m_appLinkingModel;

    PagedListings m_sections{Pager::Kind::Offset, 20};
    PagedListings m_collectibles{Pager::Kind::Cursor, 20, &LibraryState::collectibleCursor};
};
