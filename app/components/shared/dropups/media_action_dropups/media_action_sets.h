#pragma once
// The actions of each listed entity, written once and shared by its action
// sheet and its quick view: the rows each shows, and the requests behind the
// rows that both run the same way.

#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <functional>
#include <optional>

namespace MediaActionSets {

// Albums, playlists and profiles: a collection of songs that plays, is liked,
// reviewed, saved, queued and shared; an own album or playlist is deleted.
enum class Collection { Album, Playlist, Profile };

struct CollectionState {
    bool liked = false;
    // The listing's owner flag as the entity's sheet reads it.
    bool own = false;
    // Whether every song is queued; none: the queue row only adds (the
    // collection is queued as one item).
    std::optional<bool> queued;
};

// The rows of `entity`'s sheet or quick view, in order.
QList<MediaActionRow> collectionRows(Collection kind, const QJsonObject &entity, const CollectionState &state);
// The entity's type word on the wire and in the player ("album", ...).
QString collectionType(Collection kind);

// What the sheet and the quick view of a collection read from its listing
// alike. Liked: the entity's "fanned" ("fand" for a profile).
bool collectionLiked(Collection kind, const QJsonObject &entity);
// The owner's rows: the entity's "is_own_album" or "is_own_playlist"; for a
// profile only the listing's own "own", not one inside its entity.
bool collectionOwn(Collection kind, const QJsonObject &listing);
// The cover's path as the listing gives it: an album's entity "full_cover",
// else the listing's "image".
QString collectionCoverPath(Collection kind, const QJsonObject &listing);
// The header's subtitle: a playlist's creator, a profile's capitalised
// account type and " · " with its place when it has a name; none for an
// album, which shows the listing's own.
std::optional<QString> collectionSubtitle(Collection kind, const QJsonObject &listing);
// The profile a tap on the subtitle opens: a playlist's creator (the
// platform spells the key "playlist_creater_keyword"); none for the others.
std::optional<QString> collectionSubtitleKeyword(Collection kind, const QJsonObject &listing);

// What the share row shares: the name the share sheet shows and the link path.
struct CollectionShare {
    QString name;
    QString path;
};
CollectionShare collectionShare(Collection kind, const QJsonObject &listing);

// Songs: played, liked, reviewed, saved and queued by anyone; promoted,
// its transactions and splits seen, made private or public, and deleted by
// its owner; its link copied and shared.
struct SongState {
    bool liked = false;
    bool own = false;
    // Someone else's song, which can be reported.
    bool others = false;
    bool isPrivate = false;
    // The play-queue row; a song opened from the queue has its own remove row.
    bool queueRow = true;
    // The full sheet's rows too: the metadata, proof of rights and report.
    bool fullSheet = false;
};

// The rows of a song's sheet or quick view, in order; the sheet adds the
// rows of the list it was opened from after them.
QList<MediaActionRow> songRows(const QJsonObject &entity, const SongState &state);

// Songs and videos, which the player can hold as its current item: a sheet
// or quick view opened while the player holds this very item starts from the
// player's copy (it knows a like made elsewhere), and a like made there
// reaches that copy too, so every player view shows it. A song and a video
// of the same id are different items.
enum class Playable { Song, Video };

// The type word on the wire and in the player ("song", "video").
QString playableType(Playable kind);
// The liked state to start from: the player's copy when it holds `entity`,
// else the entity's "fanned".
bool playableLiked(Playable kind, const QJsonObject &entity);
// After a like of the item `id`: the player's copy when it holds that item.
void storeLikeInPlayer(Playable kind, const QJsonValue &id, bool liked);

// Videos: liked, and their reviews seen, by anyone.
QList<MediaActionRow> videoRows(bool liked);

// Songs: makes a song private or public again. The platform's answer (its
// message shown), or none after a refusal (its error shown) or when the
// asking view is no longer shown (`stillShown` false): then nothing shows.
QCoro::Task<std::optional<bool>> toggleSongPrivate(QJsonValue songId, std::function<bool()> stillShown);

} // namespace MediaActionSets
