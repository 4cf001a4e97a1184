#pragma once
// The loads that fill LibraryState: a profile's tabs, the pages of each
// library section, the playable songs of a section, the owned collectibles,
// and the preference caches of the user's own library. One instance per
// process. Every load is started without waiting; failures show their toast
// while a library view is mounted.
//
// A reply is shown only while it is still current: same paging generation,
// same section, same profile (LibraryState). Pages are applied in the order
// of their offsets; a failed page takes the offset back so that scrolling
// asks for it again; an empty page ends the paging of the list. A
// collectibles reply moves the cursor only when it answers the cursor that is
// current for the same profile and section.

#include "common/models/library_page_data_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class LibraryState;

// The library sections (ProfileLibraryTabs::allTabs, in their tab order):
// the two special keys and the texts of the tabs.
class LibrarySections {
public:
    static inline const QString savedPlaylists = QStringLiteral("saved_playlists");
    static inline const QString ownedCollectibles = QStringLiteral("owned_collectibles");
    static bool isSection(const QString &key);
    // "Playlists", "Collectibles", else the key with its first letter upper-cased.
    static QString title(const QString &key);
    // The empty-state text of a section ("saved items" stands in for no section).
    static QString emptyText(const std::optional<QString> &key);
};

class LibraryActions {
public:
    static LibraryActions &instance();
    LibraryState &state() const;

    // Cache keys (preferences store).
    static inline const QString kProfileTabsCacheKey = QStringLiteral("libraryProfileTabsPreloadData");
    static QString listingsCacheKey(const QString &section)
    {
        return QStringLiteral("libraryListingsPreloadData") + section;
    }
    static QString playableSongsCacheKey(const QString &section)
    {
        return QStringLiteral("libraryPlayableSongsPreloadData") + section;
    }

    // Starts a library: everything of the previous one is reset. Another
    // profile's library never touches the caches, whatever is asked.
    QCoro::Task<void> loadLibrary(bool getDataFromCache,
                                  std::optional<LibraryPageDataModel> libraryPageDataModel = std::nullopt,
                                  QJsonValue profileJSON = QJsonValue(), bool storeDataInCache = false);
    QCoro::Task<void> getProfileTabs(bool getDataFromCache, bool storeDataInCache = false);
    QCoro::Task<void> getSavedPlaylists(QString section, bool getDataFromCache = false, bool showLoader = true,
                                        bool storeDataInCache = false);
    QCoro::Task<void> getLibrarySectionData(QString section, bool getDataFromCache = false, bool showLoader = true,
                                            bool storeDataInCache = false);
    QCoro::Task<void> getOwnedNFTs(QString section, bool getDataFromCache = false, bool showLoader = true,
                                   bool storeDataInCache = false);
    QCoro::Task<void> getPlayableLibrarySectionSongs(QString section, bool getDataFromCache = false,
                                                     bool storeDataInCache = false);
    // The listings load of the section's table row.
    QCoro::Task<void> getSectionListings(QString section, bool getDataFromCache = false, bool showLoader = true,
                                         bool storeDataInCache = false);

    // The player no longer plays "this library's" songs: a library or section
    // that changes under it is another list.
    static void clearPlayerPlayPageType();

private:
    LibraryActions() = default;

    enum class ListingsKind { SavedPlaylists, SectionData, OwnedNfts };
    QCoro::Task<void> loadListings(ListingsKind kind, QString section, bool getDataFromCache, bool showLoader,
                                   bool storeDataInCache);
    QCoro::Task<void> confirmUserOwnsCollectibles();
};
