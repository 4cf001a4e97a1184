#pragma once
// State of the library screens: which profile's library is shown, its tabs,
// the selected section, the listings and playable songs loaded so far, the
// paging offset, the loader and the cursor of the owned collectibles. One
// instance per process, made on first use, never freed. Setters store and
// notify at once unless told not to.
//
// Paging: every load that LibraryActions sends carries a ticket (the paging
// generation, the section, the profile keyword and the offset it asked for).
// A reset of the paging (offset back to 0, another section or library)
// starts a new generation, so a reply sent before it is never shown.

#include "common/models/library_page_data_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// The pages of one paged list, applied in the order of their offsets
// whatever order their replies come in.
class LibraryPageSequence {
public:
    quint64 generation() const { return m_generation; }
    // The offset of the page that is to be applied next.
    int expectedOffset() const { return m_expected; }
    // An empty page past the first was applied: there is nothing further.
    bool ended() const { return m_ended; }
    // A new list: pages of earlier generations no longer count.
    void reset();

    struct Page {
        int offset = 0;
        int count = 0; // the page size it was asked for with
        QJsonArray items;
    };
    // Takes one page of the current generation. The pages that may be applied
    // now, in order: none while an earlier page is missing, none for a page
    // that was applied already.
    QList<Page> accept(Page page);

private:
    quint64 m_generation = 0;
    int m_expected = 0;
    bool m_ended = false;
    QMap<int, Page> m_waiting;
};

class LibraryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int offset READ offset NOTIFY notified)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY notified)
    Q_PROPERTY(int defaultListingsCount READ defaultListingsCount NOTIFY notified)
    Q_PROPERTY(int listingsCount READ listingsCount NOTIFY notified)
    Q_PROPERTY(int playableEntitiesCount READ playableEntitiesCount NOTIFY notified)
    Q_PROPERTY(QJsonValue profileTabs READ profileTabs NOTIFY notified)
    Q_PROPERTY(QVariant selectedLibrarySection READ selectedLibrarySectionValue NOTIFY notified)
    Q_PROPERTY(int selectedLibraryTabIndex READ selectedLibraryTabIndex NOTIFY notified)
    Q_PROPERTY(QString lastNftId READ lastNftId NOTIFY notified)
    Q_PROPERTY(QString lastNftSerial READ lastNftSerial NOTIFY notified)
    Q_PROPERTY(bool ownsCollectibles READ ownsCollectibles NOTIFY notified)
    Q_PROPERTY(bool hasLibraryPageDataModel READ hasLibraryPageDataModel NOTIFY notified)
    Q_PROPERTY(bool libraryIsOwn READ libraryIsOwn NOTIFY notified)
    Q_PROPERTY(QString libraryProfileKeyword READ libraryProfileKeyword NOTIFY notified)
    Q_PROPERTY(bool hasAppLinkingModel READ hasAppLinkingModel NOTIFY notified)
    Q_PROPERTY(QString appLinkingProfileKeyword READ appLinkingProfileKeyword NOTIFY notified)
    Q_PROPERTY(bool moreListingsAvailable READ moreListingsAvailable NOTIFY notified)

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
    int offset() const { return m_offset; }
    // Offset 0 starts the list again: replies sent before are dropped.
    Q_INVOKABLE void setOffset(int offset);
    // The offset of the page after the current one: the current offset plus
    // the page size that page was asked with (the page size may have changed since).
    int nextPageOffset() const;
    // Advances to nextPageOffset(); the page before is kept for a roll-back.
    void advanceOffset();
    // A failed page at `offset` that is still the current one: the offset
    // goes back to the page before it, so the page is asked for again.
    void rollBackOffsetFrom(int offset);
    // The page size the request at `offset` is sent with: the one noted for
    // it, else the default page size, which is noted from then on.
    int pageSizeFor(int offset);

    bool isLoading() const { return m_isLoading; }
    Q_INVOKABLE void setIsLoading(bool value);
    int defaultListingsCount() const { return m_defaultListingsCount; }
    Q_INVOKABLE void setDefaultListingsCount(int value);

    // ---- listings and playable songs ----
    const QJsonArray &listingsJSON() const { return m_listings; }
    int listingsCount() const { return int(m_listings.size()); }
    // Replaces the list (listingsReset) ...
    void setListingsJSON(const QJsonArray &listings);
    // ... or adds to its end (listingsAppended).
    void appendListingsJSON(const QJsonArray &listings);
    const QJsonArray &playableLibrarySectionEntities() const { return m_playable; }
    int playableEntitiesCount() const { return int(m_playable.size()); }
    void setPlayableLibrarySectionEntities(const QJsonArray &entities);
    void appendPlayableLibrarySectionEntities(const QJsonArray &entities);

    LibraryPageSequence &listingsSequence() { return m_listingsSequence; }
    LibraryPageSequence &playableSequence() { return m_playableSequence; }
    // Paging of the selected section's listings has ended (an empty page, or
    // the collectibles said there are no more).
    bool moreListingsAvailable() const { return !m_listingsSequence.ended() && !m_noMoreOwnedNfts; }

    // ---- profile, tabs, section ----
    QJsonValue profileTabs() const { return m_profileTabs; }
    void setProfileTabs(const QJsonValue &tabs);
    std::optional<QString> selectedLibrarySection() const { return m_selectedSection; }
    QVariant selectedLibrarySectionValue() const;
    // Another section starts a new list.
    void setSelectedLibrarySection(const std::optional<QString> &section);
    int selectedLibraryTabIndex() const { return m_selectedTabIndex; }
    Q_INVOKABLE void setSelectedLibraryTabIndex(int index);

    // ---- collectibles ----
    std::optional<QString> userWalletId() const { return m_userWalletId; }
    void setUserWalletId(const std::optional<QString> &walletId);
    QString lastNftId() const { return m_lastNftId; }
    Q_INVOKABLE void setLastNftId(const QString &id);
    QString lastNftSerial() const { return m_lastNftSerial; }
    Q_INVOKABLE void setLastNftSerial(const QString &serial);
    bool ownsCollectibles() const { return m_ownsCollectibles; }
    void setOwnsCollectibles(bool value);
    // Only notifies: the reply's "has_more_data" passes through it.
    Q_INVOKABLE void setLoadMoreOwnedNFTs(bool value);
    // The collectibles said none follow the current cursor; a cursor back at
    // "0" forgets it.
    void setOwnedNftsExhausted(bool exhausted);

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

Q_SIGNALS:
    // Every change notice.
    void notified();
    void appLinkingModelChanged();
    void listingsReset();
    void listingsAppended(int first, int count);
    void playableEntitiesChanged();

private:
    LibraryState() = default;
    void resetPaging();

    QPointer<QObject> m_pageContext;
    int m_offset = 0;
    bool m_isLoading = false;
    int m_defaultListingsCount = 20;
    QJsonArray m_listings;
    QJsonArray m_playable;
    QJsonValue m_profileTabs{QJsonValue::Null};
    std::optional<QString> m_selectedSection;
    int m_selectedTabIndex = 0;
    std::optional<QString> m_userWalletId;
    QString m_lastNftId = QStringLiteral("0");
    QString m_lastNftSerial = QStringLiteral("0");
    bool m_ownsCollectibles = false;
    bool m_noMoreOwnedNfts = false;
    std::optional<LibraryPageDataModel> m_pageModel;
    std::optional<LibraryPageDataModel> m_appLinkingModel;

    LibraryPageSequence m_listingsSequence;
    LibraryPageSequence m_playableSequence;
    // The page size each requested offset was asked with, and the offset
    // before each one the view advanced to.
    QMap<int, int> m_requestedCount;
    QMap<int, int> m_offsetBefore;
};
