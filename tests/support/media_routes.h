#pragma once
// The platform's media routes as the local platforms serve them: reviews,
// likes, the play queue, the user's playlists and saving songs into them,
// the playable songs of an entity, song and album management and song
// reports. Every route answers only a signed-in user and checks ownership
// the way the platform does (an owner cannot review or report their own
// music; only an owner deletes, hides or shows it; only the reviewer or the
// reviewed owner deletes a review).
//
// The routes keep their state in a catalogue of named JSON values, so the
// test platform (MediaPlatform) and the demo platform serve the same rules
// from their own data:
//   "users"      [{user_id, profile_id, keyword, name, account_type, img_path}]
//   "songs"      [{id, title, artistName, artistKeyword, artwork, private, release_id, vidovor7, path,
//                 and the badge keys is_song_nft, related_nft_token_ids, first_stream_options, download_type}]
//   "albums"     [{id, title, artistKeyword, song_ids, full_cover}]
//   "playlists"  [{id, keyword, name, owner_keyword, song_ids, image}]
//   "videos"     [{id, title, artistKeyword, is_s3_video, s3_video_url, embed_id}]
//   "drop_listings" [{id, slug, name, creator_profile_keyword, thumbnail, image, is_live, has_active_sales}]
//   "reviews"    [{id, model, qid, reviewer_keyword, stars, review, date}]
//   "likes"      {keyword: ["<target>:<id>", ...]}
//   "song_reports", "media_play_queues" ({keyword: [{id, song}]}, oldest
//   first): kept by the routes.

#include "support/fake_platform.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

struct MediaCatalogue {
    std::function<QJsonValue(const QString &name)> read;
    std::function<void(const QString &name, const QJsonValue &value)> write;
    // The signed-in user of a request (a "users" record), none for a request
    // without a valid access token.
    std::function<std::optional<QJsonObject>(const RecordedRequest &request)> viewer;

    QJsonArray list(const QString &name) const { return read(name).toArray(); }
    std::optional<QJsonObject> item(const QString &name, qint64 id) const;
    std::optional<QJsonObject> userByKeyword(const QString &keyword) const;
    std::optional<QJsonObject> userByProfileId(qint64 profileId) const;
    // The keyword of the profile that owns an entity ("song", "album",
    // "playlist", "profile", "video"); none when there is no such entity.
    std::optional<QString> ownerOf(const QString &type, qint64 id) const;
    bool likes(const QString &viewerKeyword, const QString &type, qint64 id) const;
};

namespace MediaRoutes {

// Reviews: GET, POST and DELETE "/api/v1/reviews".
void installReviews(FakePlatform &platform, const MediaCatalogue &catalogue);
// The song GET and DELETE, toggling a song private, the album DELETE and
// song reports.
void installSongManagement(FakePlatform &platform, const MediaCatalogue &catalogue);
// The playable songs of an album, profile or playlist (public songs, and the
// viewer's own private ones); the demo platform serves these from its
// player area.
void installPlayableSongs(FakePlatform &platform, const MediaCatalogue &catalogue);
// Saving songs under a playlist name: a new playlist, or more songs in the
// user's own of that name (compared ignoring case).
void installSaveToPlaylist(FakePlatform &platform, const MediaCatalogue &catalogue);
// Likes, the user's play queue, the user's playlist names and the playlist
// DELETE; the demo platform serves these from its own areas.
void installLibraryActions(FakePlatform &platform, const MediaCatalogue &catalogue);
void installAll(FakePlatform &platform, const MediaCatalogue &catalogue);

// Listing maps as the platform lists them to `viewerKeyword`; none for an
// unknown entity (or a private song of another owner).
std::optional<QJsonObject> songListing(const MediaCatalogue &catalogue, qint64 id, const QString &viewerKeyword);
std::optional<QJsonObject> albumListing(const MediaCatalogue &catalogue, qint64 id, const QString &viewerKeyword);
std::optional<QJsonObject> playlistListing(const MediaCatalogue &catalogue, qint64 id, const QString &viewerKeyword);
std::optional<QJsonObject> profileListing(const MediaCatalogue &catalogue, qint64 profileId,
                                          const QString &viewerKeyword);
std::optional<QJsonObject> videoListing(const MediaCatalogue &catalogue, qint64 id, const QString &viewerKeyword);
// A collectible drop's listing by its slug, as discover lists drops.
std::optional<QJsonObject> dropListing(const MediaCatalogue &catalogue, const QString &slug);

} // namespace MediaRoutes
