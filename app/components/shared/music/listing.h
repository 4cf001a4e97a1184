#pragma once
// One catalogue item as the platform sends it, read once into typed fields,
// with the rules every card, tile and song row reads it by: texts, badges,
// which visual to show, whether it is the item being played, and what a tap
// or a long press opens. The JSON is kept beside the fields only to be handed
// on as it came (to the page a tap opens, the action sheet, the player).
// Keys of the wrong JSON type read as absent.

#include "ff/nav/nav_request.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

class Listing {
public:
    // The listing's "entity": the song, album, playlist, profile, video or drop.
    struct Entity {
        QString type;
        // As sent: ids compare by value (sameId) and go on to the platform.
        QJsonValue id = QJsonValue(QJsonValue::Undefined);
        bool isFeatured = false;
        bool kycApproved = false;
        // "is_s3_video" or "embed_id" is there (the keys' presence alone).
        bool hasVideoData = false;
        bool isS3Video = false;
        QString s3VideoUrl;
        QString embedId;
        bool isOwnVideo = false;
        QString slug;
        QString creatorProfileKeyword;
        QString keyword;
        QString artistKeyword;
        // A song's file.
        QString path;
        // A collection's songs' files (each song bare or as a listing); none
        // when "songs" is not a list or "all_songs_included" is not a boolean.
        std::optional<QStringList> songPaths;
        // Badges: a song's.
        bool isSongNft = false;
        // The first of "related_nft_token_ids", as text; none when unknown.
        std::optional<QString> firstRelatedTokenId;
        // "first_stream_options": none for null or absent, "" for a value
        // that is not text.
        std::optional<QString> firstStreamOptions;
        QString downloadType;
        // A drop's.
        bool isLive = false;
        bool hasActiveSales = false;

        static Entity fromJson(const QJsonObject &entity);
    };

    Listing() = default;
    explicit Listing(QJsonObject json);
    static Listing fromJson(const QJsonObject &json) { return Listing(json); }

    // The listing as it came, for what hands it on.
    const QJsonObject &json() const { return m_json; }
    const Entity &entity() const { return m_entity; }
    // The entity as it came, for a typed value of its own (a song row's Song).
    QJsonObject entityJson() const { return m_json.value(QLatin1String("entity")).toObject(); }
    QString entityType() const { return m_entity.type; }
    QJsonValue entityId() const { return m_entity.id; }

    // ---- texts ----
    // "" for a null or absent title.
    QString title() const { return m_title; }
    // The subtitle; for a profile without one, the location's name and the
    // instruments and genres, joined by " · " when both are there.
    QString subtitle() const { return m_subtitle; }
    bool isFanFeed() const { return m_isFanFeed; }
    bool hasCreatedAt() const { return m_hasCreatedAt; }
    // "<profile_name> <action>" of a fan-feed item.
    QString fanFeedHeader() const { return m_fanFeedHeader; }
    QString createdAt() const { return m_createdAt; }
    bool isFeatured() const { return m_entity.isFeatured; }
    bool isVerifiedProfile() const { return m_entity.type == QLatin1String("profile") && m_entity.kycApproved; }
    bool hasVideoData() const { return m_entity.hasVideoData; }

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
    static Badges badgesOf(const Entity &entity);
    static Badges badgesOf(const QJsonObject &entity) { return badgesOf(Entity::fromJson(entity)); }
    Badges badges() const { return badgesOf(m_entity); }

    // ---- visual ----
    // Where the visual comes from before any address is asked about.
    struct VisualSource {
        bool videoEntity = false;
        // Video entity: the stored video ("s3_video_url", absolute), else the
        // video service's id ("embed_id") to take the thumbnail of.
        QString storedVideoUrl;
        QString embedId;
        // Other entities: "thumbnail" when it is text (even empty), else
        // "image", else "".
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
    bool isNowPlaying(const PlayerSnapshot &player) const;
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
    // The files of the songs the listing carries: a song's own, an album's,
    // playlist's or profile's "songs" ("" for a song without one). None when
    // they cannot be read.
    std::optional<QStringList> songPathsForOfflineCheck() const;
    // The file of a song given as a listing (the song under "entity").
    static QString songPath(const QJsonValue &songListing);

private:
    QJsonObject m_json;
    Entity m_entity;
    QString m_title;
    QString m_subtitle;
    bool m_isFanFeed = false;
    QString m_fanFeedHeader;
    bool m_hasCreatedAt = false;
    QString m_createdAt;
    QString m_thumbnail;
    // "thumbnail" is there as text (an empty one too): the candidate is it.
    bool m_hasThumbnail = false;
    QString m_image;
};
