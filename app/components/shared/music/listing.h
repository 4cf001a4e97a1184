#pragma once
// One catalogue item as the platform sends it: the listing JSON, kept as it
// came and handed on unchanged, with the rules every card, tile and song row
// reads it by: texts, badges, which visual to show, whether it is the item
// being played, and what a tap or a long press opens. Pure functions of the
// JSON (and of the player's state where said); keys of the wrong JSON type
// read as absent.

#include "ff/nav/nav_request.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <optional>

class Listing {
public:
    Listing() = default;
    explicit Listing(QJsonObject json) : m_json(std::move(json)) {}

    const QJsonObject &json() const { return m_json; }
    QJsonObject entity() const { return m_json.value(QLatin1String("entity")).toObject(); }
    QString entityType() const { return entity().value(QLatin1String("type")).toString(); }
    QJsonValue entityId() const { return entity().value(QLatin1String("id")); }

    // ---- texts ----
    // "" for a null or absent title.
    QString title() const;
    // The subtitle; for a profile without one, the location's name and the
    // instruments and genres, joined by " · " when both are there.
    QString subtitle() const;
    bool isFanFeed() const { return m_json.value(QLatin1String("isFanFeed")) == QJsonValue(true); }
    // "<profile_name> <action>" of a fan-feed item.
    QString fanFeedHeader() const;
    QString createdAt() const { return m_json.value(QLatin1String("created_at")).toString(); }
    bool isFeatured() const { return entity().value(QLatin1String("is_featured")) == QJsonValue(true); }
    bool isVerifiedProfile() const
    {
        return entityType() == QLatin1String("profile")
            && entity().value(QLatin1String("kyc_approved")) == QJsonValue(true);
    }
    // The entity has "is_s3_video" or "embed_id" (the keys' presence alone).
    bool hasVideoData() const;

    // ---- badges ----
    struct Badges {
        bool collectibleSong = false;
        bool freeOrPromotedSong = false;
        bool liveDrop = false;
        bool dropOnSale = false;
        // The collectible a tap on the badge opens; none when unknown.
        std::optional<QString> collectibleTokenId;
        // The stream badge: "Free", "Promoted", ...; on the free colour or not.
        QString streamLabel;
        bool streamLabelIsFree = false;
        bool any() const { return collectibleSong || freeOrPromotedSong || liveDrop || dropOnSale; }
    };
    // Computed from this listing alone: nothing is carried over from an
    // earlier listing.
    static Badges badgesOf(const QJsonObject &entity);
    Badges badges() const { return badgesOf(entity()); }

    // ---- visual ----
    // Where the visual comes from before any address is asked about.
    struct VisualSource {
        bool videoEntity = false;
        // Video entity: the stored video ("s3_video_url", absolute), else the
        // video service's id ("embed_id") to take the thumbnail of.
        QString storedVideoUrl;
        QString embedId;
        // Other entities: "thumbnail", else "image", else "".
        QString candidate;
        QString thumbnail;
        QString image;
    };
    VisualSource visualSource() const;

    // ---- the player ----
    struct PlayerSnapshot {
        bool isPlaying = false;
        bool isLoading = false;
        QJsonValue currentSongId = QJsonValue(QJsonValue::Undefined);
        std::optional<QString> playEntityType;
        QJsonValue playEntityId = QJsonValue(QJsonValue::Undefined);
        // The page whose list plays ("discover", "library"), if any.
        std::optional<QString> playPageType;
        bool hasCurrentSong() const { return !currentSongId.isUndefined() && !currentSongId.isNull(); }
    };
    // A song: it is the current song. Another entity: the player plays an
    // entity of the same type and id. Never while loading or paused.
    static bool isNowPlaying(const QJsonObject &entity, const PlayerSnapshot &player);
    // Ids compared by value: 5, 5.0 and "5" are the same id.
    static bool sameId(const QJsonValue &a, const QJsonValue &b);

    // ---- taps ----
    // Cards and tiles differ only for videos without video data: a card
    // opens the profile, a tile the video.
    enum class Form { Card, Tile };
    enum class TapAction { PlaySong, OpenPlaylist, OpenDrop, OpenVideo, OpenProfile };
    TapAction tapAction(Form form) const;
    // The page a tap opens for the route actions (invalid for a song or a
    // video, which play).
    NavRequest navRequest(Form form) const;
    // The name of the action sheet a long press opens, empty for none.
    QString actionSheetView(Form form) const;

    // ---- offline ----
    // The songs the listing carries: a song itself, an album's, playlist's
    // or profile's "songs" (each as a listing with the song under "entity").
    // None when they cannot be read.
    std::optional<QJsonArray> songsForOfflineCheck() const;
    static QString songPath(const QJsonValue &songListing);

private:
    QJsonObject m_json;
};
