// The libraries and playlist pages of the demo users: the library routes of
// tests/support over the seeded library.json (artists, songs, albums,
// playlists and the sections of each library), merged into the demo's songs,
// albums and playlists so that the play queue, likes and deletion (served by
// the other areas) see the same items.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/library_routes.h"

#include <QJsonArray>
#include <QSet>

namespace {

qint64 idOf(const QJsonValue &item) { return item.toObject().value("id").toInteger(-1); }

// Adds the items of `extra` whose id the list lacks.
QJsonArray merged(const QJsonArray &list, const QJsonArray &extra)
{
    QJsonArray out = list;
    QSet<qint64> ids;
    for (const QJsonValue &item : list)
        ids.insert(idOf(item));
    for (const QJsonValue &item : extra)
        if (!ids.contains(idOf(item)))
            out.append(item);
    return out;
}

// The demo's playlists as the catalogue keeps them; the catalogue's own
// fields (privacy, cover) stay as they were.
void readPlaylists(LibraryCatalogue &c, const DemoData &data)
{
    QHash<qint64, QJsonObject> playlists;
    for (const QJsonValue &value : data.array("playlists")) {
        const QJsonObject p = value.toObject();
        const qint64 id = idOf(p);
        QJsonObject kept = c.playlists.value(id);
        kept.insert("keyword", p.value("keyword"));
        kept.insert("title", p.value("name"));
        kept.insert("owner_keyword", p.value("owner_keyword"));
        kept.insert("song_ids", p.value("song_ids"));
        if (!kept.contains("private"))
            kept.insert("private", p.value("private").toBool(false));
        if (!kept.contains("image"))
            kept.insert("image", p.value("image"));
        playlists.insert(id, kept);
    }
    c.playlists = playlists;
}

void writePlaylists(const LibraryCatalogue &c, DemoData &data)
{
    QJsonArray out;
    for (const QJsonValue &value : data.array("playlists")) {
        QJsonObject p = value.toObject();
        const qint64 id = idOf(p);
        if (!c.playlists.contains(id))
            continue;
        const QJsonObject now = c.playlists.value(id);
        p.insert("name", now.value("title"));
        p.insert("song_ids", now.value("song_ids"));
        p.insert("private", now.value("private"));
        p.insert("image", now.value("image"));
        out.append(p);
    }
    data.setValue("playlists", out);
}

void registerLibraryRoutes(FakePlatform &platform, DemoData &data)
{
    const QJsonObject library = data.object("library");
    data.setValue("songs", merged(data.array("songs"), library.value("songs").toArray()));
    data.setValue("albums", merged(data.array("albums"), library.value("albums").toArray()));
    QJsonArray playlists = merged(data.array("playlists"), library.value("playlists").toArray());
    const QJsonObject covers = library.value("playlist_covers").toObject();
    for (qsizetype i = 0; i < playlists.size(); ++i) {
        QJsonObject p = playlists.at(i).toObject();
        const QString id = QString::number(idOf(p));
        if (!p.contains("image") && covers.contains(id))
            p.insert("image", covers.value(id));
        playlists.replace(i, p);
    }
    data.setValue("playlists", playlists);

    // Shared with the discover area, which lists the same items.
    auto catalogue = demoLibraryCatalogue();
    LibraryCatalogue &c = *catalogue;
    const QJsonObject publicLibraries = library.value("public_libraries").toObject();
    for (const QJsonValue &value : data.users()) {
        const QJsonObject user = value.toObject();
        const QString keyword = user.value("keyword").toString();
        c.profiles.insert(keyword, QJsonObject{{"id", user.value("profile_id")},
                                               {"name", user.value("name")},
                                               {"keyword", keyword},
                                               {"location", QStringLiteral("Lisbon")},
                                               {"instrument_genre_string", user.value("account_type")},
                                               {"public_library", publicLibraries.contains(keyword)},
                                               {"default_section", publicLibraries.value(keyword)}});
        c.profileOrder.append(keyword);
    }
    for (const QJsonValue &value : library.value("artists").toArray()) {
        const QJsonObject artist = value.toObject();
        c.profiles.insert(artist.value("keyword").toString(), artist);
        c.profileOrder.append(artist.value("keyword").toString());
    }
    for (const QJsonValue &song : data.array("songs"))
        c.songs.insert(idOf(song), song.toObject());
    for (const QJsonValue &value : data.array("albums")) {
        QJsonObject album = value.toObject();
        if (!album.contains("artistKeyword"))
            album.insert("artistKeyword", album.value("artist_keyword"));
        c.albums.insert(idOf(album), album);
    }
    const QJsonObject libraries = library.value("libraries").toObject();
    for (auto it = libraries.begin(); it != libraries.end(); ++it) {
        const QJsonObject sections = it.value().toObject();
        for (auto s = sections.begin(); s != sections.end(); ++s)
            c.libraries[it.key()].insert(s.key(), s.value().toArray());
    }

    c.viewer = [&data](const RecordedRequest &request) -> std::optional<QString> {
        const std::optional<QJsonObject> user = data.bearerUser(request);
        return user ? std::optional<QString>(keywordOf(*user)) : std::nullopt;
    };
    // The playlists are the demo's: deletion and the user's playlist names are served there.
    c.beforeRequest = [&data](LibraryCatalogue &catalogue) {
        readPlaylists(catalogue, data);
        catalogue.likes.clear();
        const QJsonObject likes = data.object("likes");
        for (auto it = likes.begin(); it != likes.end(); ++it)
            for (const QJsonValue &item : it.value().toArray())
                catalogue.likes[it.key()].insert(item.toString());
    };
    c.afterRequest = [&data](const LibraryCatalogue &catalogue) { writePlaylists(catalogue, data); };
    readPlaylists(c, data);

    // The wallets, collectibles, queue, likes and the player's lists are served by their own areas.
    installLibraryRoutes(platform, catalogue,
                         LibraryRouteOptions{.accounts = false, .queueLikesAndDeletion = false, .playableSongs = false});
}

const DemoRouteArea libraryArea("library", registerLibraryRoutes);

} // namespace
