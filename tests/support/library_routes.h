#pragma once
// The platform's library and playlist routes over an in-memory catalogue:
// profile tabs, the library sections page by page, their playable songs,
// profile playlists, the owned collectibles by cursor, profile music, the
// playlist page (details, app-link context, privacy, order, cover, rename,
// deletion, song removal), likes, the play queue, one song, and media: cover
// images at /media/library/covers/<n>.svg, the same images without an
// extension at /media/library/plain/<n>, and videos at /media/library/video/. Owner checks as the platform makes them:
// only the owner of a playlist may change it.
//
// The test platform (library_platform.h) and the demo platform serve it,
// each with its own catalogue and its own way to tell the signed-in user.

#include "support/fake_platform.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct LibraryCatalogue {
    // Profiles by keyword: "id", "name", "account_type", "location" (a
    // name), "instrument_genre_string", "kyc_approved", "wallet" (account
    // id or absent), "public_library" (bool: sections shown to others),
    // "default_section".
    QHash<QString, QJsonObject> profiles;
    QStringList profileOrder;
    // Songs, albums, videos and playlists by id. A song: "title",
    // "artistKeyword", "length", "playCount", "path", "artwork" and optional
    // badge keys. An album: "title", "artistKeyword", "song_ids". A video:
    // "title", "ownerKeyword", "s3_video_url". A playlist: "keyword",
    // "title", "owner_keyword", "private", "song_ids", "image".
    QHash<qint64, QJsonObject> songs;
    QHash<qint64, QJsonObject> albums;
    QHash<qint64, QJsonObject> videos;
    QHash<qint64, QJsonObject> playlists;
    // A profile's library: section key -> list of ids (keywords for the
    // profile sections "artists", "bands", "fans", "labels", "venues").
    QHash<QString, QHash<QString, QJsonArray>> libraries;
    // Collectibles by wallet account id, in the order the account lists them.
    QHash<QString, QJsonArray> nfts;
    // Likes ("<type>:<id>") and play queues (song ids) per viewer keyword.
    QHash<QString, QSet<QString>> likes;
    QHash<QString, QJsonArray> queues;
    qint64 nextPlaylistCoverId = 1;
    // Songs whose audio the media route refuses (status 500).
    QSet<qint64> unavailableAudio;
    // The origin song addresses are made absolute with; set by installLibraryRoutes.
    QString mediaOrigin;

    // The viewer of a request: the keyword of the signed-in user, or none.
    std::function<std::optional<QString>(const RecordedRequest &)> viewer;
    // Lets a test change a reply before it goes (delay it, hold it, fail it).
    std::function<ScriptedReply(const RecordedRequest &, ScriptedReply)> shape;
    // A platform that keeps some of this data elsewhere as well (the demo)
    // reads it in before each request and writes it back after.
    std::function<void(LibraryCatalogue &)> beforeRequest;
    std::function<void(const LibraryCatalogue &)> afterRequest;

    // ---- listings as the platform lists them to `viewer` ----
    QJsonObject songEntity(qint64 id, const QString &viewer) const;
    QJsonObject songListing(qint64 id, const QString &viewer) const;
    QJsonObject albumListing(qint64 id, const QString &viewer) const;
    QJsonObject playlistListing(qint64 id, const QString &viewer, bool details = false) const;
    QJsonObject profileListing(const QString &keyword, const QString &viewer) const;
    QJsonObject videoListing(qint64 id, const QString &viewer) const;
    QJsonObject profileMusic(const QString &keyword, const QString &viewer) const;

    // The sections of `keyword`'s library that `viewer` may see.
    QJsonObject tabs(const QString &keyword, const QString &viewer) const;
    QJsonArray sectionListings(const QString &keyword, const QString &section, const QString &viewer) const;
    QJsonArray sectionPlayables(const QString &keyword, const QString &section, const QString &viewer) const;
    // The playlists of a profile that `viewer` may see (own: all saved ones).
    QJsonArray profilePlaylistIds(const QString &keyword, const QString &viewer) const;
};

// The route groups a platform may serve from elsewhere.
struct LibraryRouteOptions {
    // The wallet id of a profile and the collectibles of an account.
    bool accounts = true;
    // The play queue, likes, the user's playlist names and the deletion of a playlist.
    bool queueLikesAndDeletion = true;
    // The player's lists of the playable songs of an album, profile or playlist.
    bool playableSongs = true;
};

// Serves the routes of the catalogue on `platform`.
void installLibraryRoutes(FakePlatform &platform, std::shared_ptr<LibraryCatalogue> catalogue,
                          LibraryRouteOptions options = {});

// The cover image of a catalogue item: a small SVG with the item's gradient.
QByteArray libraryCoverSvg(int seed);
