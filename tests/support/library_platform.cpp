/*
 * Builds the in-memory catalogue that the library routes answer from, and works out from a
 * request's bearer token which seeded user is asking. The constructor fills the catalogue through
 * reset(), and install() passes the same shared object to the routes. reset() refills that object
 * in place, so every holder of the pointer sees the fresh seed. The seed is tied together by ids
 * and keywords: libraries name songs, albums and playlists by id, and collectibles hang on the
 * wallet in a profile.
 */
#include "support/library_platform.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

// The same seed gives the same path, so artist 2 and song 2 share a cover; albums start at 101 and
// collectibles at 201 to keep theirs apart.
QString libraryCover(int seed) { return QStringLiteral("/media/library/covers/%1.svg").arg(seed); }

// Gives the keyword of the token's user, or nullopt when the header, the token's shape, its expiry
// or its user id does not fit.
std::optional<QString> libraryViewerOf(const RecordedRequest &request)
{
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer "))
        return std::nullopt;
    const QList<QByteArray> parts = authorization.mid(7).trimmed().split('.');
    if (parts.size() != 3)
        return std::nullopt;
    // A payload that does not decode to a JSON object leaves `claims` empty; `sub` is then empty
    // too, and the request ends up without a viewer.
    const QJsonObject claims = QJsonDocument::fromJson(
        QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)).object();
    // A token without `exp` does not expire; one whose `exp` equals the current second still
    // passes.
    if (claims.contains("exp") && claims.value("exp").toInteger() < QDateTime::currentSecsSinceEpoch())
        return std::nullopt;
    // `sub` has to be a JSON string: toString() turns a number into an empty string, which matches
    // no user.
    const QString keyword = LibraryPlatform::keywordOf(claims.value("sub").toString().toLatin1());
    return keyword.isEmpty() ? std::nullopt : std::optional<QString>(keyword);
}

} // namespace

LibraryPlatform::LibraryPlatform() : m_catalogue(std::make_shared<LibraryCatalogue>()) { reset(); }

// An unknown id gives an empty string, which libraryViewerOf turns into nullopt. The artist-NN
// profiles have no id here, so no token can act as them.
QString LibraryPlatform::keywordOf(const QByteArray &sub)
{
    if (sub == kLena)
        return kLenaKeyword;
    if (sub == kOmar)
        return kOmarKeyword;
    if (sub == kEve)
        return kEveKeyword;
    if (sub == kCara)
        return kCaraKeyword;
    return QString();
}

void LibraryPlatform::install(FakePlatform &platform) { installLibraryRoutes(platform, m_catalogue); }

void LibraryPlatform::reset()
{
    LibraryCatalogue &c = *m_catalogue;
    // Assigns to the object instead of replacing the pointer, which keeps other holders on the
    // same catalogue. The viewer goes with the old contents and must be set again below.
    c = LibraryCatalogue{};
    c.viewer = libraryViewerOf;

    // `extra` is the caller's own copy; id, name and keyword overwrite whatever it holds, while
    // location and genre are filled in only when absent.
    auto addProfile = [&c](const QString &keyword, qint64 id, const QString &name, QJsonObject extra = {}) {
        extra.insert("id", id);
        extra.insert("name", name);
        extra.insert("keyword", keyword);
        if (!extra.contains("location"))
            extra.insert("location", QStringLiteral("Lisbon"));
        if (!extra.contains("instrument_genre_string"))
            extra.insert("instrument_genre_string", QStringLiteral("Guitar · Indie"));
        c.profiles.insert(keyword, extra);
        c.profileOrder.append(keyword);
    };
    addProfile(kLenaKeyword, 501, QStringLiteral("Lena Library"), {{"wallet", "0.0.5001"}, {"kyc_approved", true}});
    addProfile(kOmarKeyword, 502, QStringLiteral("Omar Artist"), {{"public_library", true}, {"default_section", "albums"}});
    addProfile(kEveKeyword, 503, QStringLiteral("Empty Eve"));
    addProfile(kCaraKeyword, 504, QStringLiteral("Cara Collector"), {{"public_library", true}, {"wallet", "0.0.5004"}});
    QJsonArray artists;
    for (int i = 1; i <= 25; ++i) {
        const QString keyword = QStringLiteral("artist-%1").arg(i, 2, 10, QLatin1Char('0'));
        addProfile(keyword, 700 + i, QStringLiteral("Artist %1").arg(i, 2, 10, QLatin1Char('0')),
                   {{"image", libraryCover(i)}, {"kyc_approved", i % 5 == 0}});
        artists.append(keyword);
    }

    QJsonArray lenaSongs;
    for (int i = 1; i <= 60; ++i) {
        const qint64 id = 1000 + i;
        QJsonObject song{{"title", QStringLiteral("Song %1").arg(i, 2, 10, QLatin1Char('0'))},
                         {"artistKeyword", i <= 8 ? kOmarKeyword : QStringLiteral("artist-%1").arg((i % 25) + 1, 2, 10, QLatin1Char('0'))},
                         {"length", 120 + i},
                         {"playCount", i * 137},
                         {"path", QStringLiteral("/media/library/audio/%1.mp3").arg(id)},
                         {"artwork", i % 2 == 0 ? libraryCover(i) : QString()},
                         {"release_id", 9000 + i}};
        // Songs 3, 13, 23, 33, 43 and 53; the number ends the token id, so song 13 gets 0.0.8813.
        if (i % 10 == 3) {
            song.insert("is_song_nft", true);
            song.insert("related_nft_token_ids", QJsonArray{QStringLiteral("0.0.88%1").arg(i)});
        }
        if (i % 7 == 0)
            song.insert("first_stream_options", "promoted");
        if (i % 9 == 0)
            song.insert("download_type", "free");
        c.songs.insert(id, song);
        // Leaves 1016 to 1060, the 45 songs of Lena's library, with none of Omar's eight among
        // them.
        if (i > 15)
            lenaSongs.append(id);
    }

    QJsonArray lenaAlbums;
    for (int i = 1; i <= 20; ++i) {
        const qint64 id = 2000 + i;
        // The steps of 20 put each of the 60 songs on exactly one album: album 1 holds 1001, 1021
        // and 1041, album 20 holds 1020, 1040 and 1060. An album's artist need not be that of its
        // songs: album 1 is Omar's, but 1021 is by artist-22.
        c.albums.insert(id, QJsonObject{{"title", QStringLiteral("Album %1").arg(i)},
                                        {"artistKeyword", i <= 5 ? kOmarKeyword : QStringLiteral("artist-%1").arg(i, 2, 10, QLatin1Char('0'))},
                                        {"image", libraryCover(100 + i)},
                                        {"song_ids", QJsonArray{1000 + i, 1020 + i, 1040 + i}}});
        if (i > 5)
            lenaAlbums.append(id);
    }

    QJsonArray videos;
    for (int i = 1; i <= 3; ++i) {
        c.videos.insert(3000 + i, QJsonObject{{"title", QStringLiteral("Video %1").arg(i)},
                                              {"ownerKeyword", QStringLiteral("artist-0%1").arg(i)},
                                              {"s3_video_url", QStringLiteral("/media/library/video/%1.mp4").arg(i)}});
        videos.append(3000 + i);
    }

    auto addPlaylist = [&c](qint64 id, const QString &keyword, const QString &title, const QString &owner,
                            QJsonArray songs, bool isPrivate = false) {
        c.playlists.insert(id, QJsonObject{{"keyword", keyword},
                                           {"title", title},
                                           {"owner_keyword", owner},
                                           {"private", isPrivate},
                                           {"song_ids", songs},
                                           {"image", libraryCover(int(id % 97))}});
    };
    addPlaylist(601, "road-trip", "Road trip", kLenaKeyword, {1001, 1002, 1003, 1004, 1005});
    addPlaylist(602, "focus", "Focus", kLenaKeyword, {1010, 1011}, true);
    addPlaylist(603, "omars-picks", "Omar's picks", kOmarKeyword, {1020, 1021, 1022});
    addPlaylist(604, "omars-drafts", "Omar's drafts", kOmarKeyword, {1023}, true);
    addPlaylist(605, "empty-one", "Nothing yet", kLenaKeyword, {});
    // Omar's private 604 stays out, while the empty 605 is in, so the list includes a playlist
    // without songs.
    QJsonArray saved{601, 602, 603, 605};
    for (int i = 0; i < 30; ++i) {
        // The two songs repeat every eight playlists: 610 has 1001 and 1002, 617 has 1008 and
        // 1009, 618 starts over.
        addPlaylist(610 + i, QStringLiteral("omar-%1").arg(i), QStringLiteral("Omar mix %1").arg(i + 1), kOmarKeyword,
                    {1001 + i % 8, 1002 + i % 8});
        // Four are saved already, so 610 to 630 fill the list to 25; 631 to 639 exist without
        // being saved by Lena.
        if (saved.size() < 25)
            saved.append(610 + i);
    }

    c.libraries[kLenaKeyword] = {{"saved_playlists", saved},
                                 {"artists", artists},
                                 {"albums", lenaAlbums},
                                 {"songs", lenaSongs},
                                 {"videos", videos},
                                 {"fans", QJsonArray{kOmarKeyword, QStringLiteral("artist-01")}}};
    // These ids repeat the ranges given to Omar above (albums up to 5, songs up to 8) and must
    // change with them.
    c.libraries[kOmarKeyword] = {{"albums", QJsonArray{2001, 2002, 2003, 2004, 2005}},
                                 {"songs", QJsonArray{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}},
                                 {"artists", QJsonArray{QStringLiteral("artist-02"), QStringLiteral("artist-03")}}};

    auto nft = [](const QString &token, int serial, const QString &name, int seed) {
        return QJsonObject{{"token_id", token},
                           {"serial_number", serial},
                           {"metadata", QJsonObject{{"name", name}, {"image", libraryCover(seed)}}}};
    };
    QJsonArray lenaNfts;
    for (int i = 1; i <= 7; ++i)
        lenaNfts.append(nft(QStringLiteral("0.0.77%1").arg(i), i, QStringLiteral("Pass %1").arg(i), 200 + i));
    // The key must equal the `wallet` of Lena's profile, as 0.0.5004 below must equal Cara's.
    c.nfts.insert("0.0.5001", lenaNfts);
    // Both Gold tickets share a token id, so only token and serial number together tell them
    // apart.
    c.nfts.insert("0.0.5004", QJsonArray{nft("0.0.7801", 1, "Gold ticket", 301), nft("0.0.7801", 2, "Gold ticket", 302),
                                         nft("0.0.7802", 1, "Backstage", 303)});
}
