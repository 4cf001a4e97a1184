#pragma once
// The catalogue's entities as typed values, read once from a platform map
// (a listing's "entity", a queue item, a profile reply). Ids are text; a
// flag the map leaves out is none, so "not sent" and "false" stay apart.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

struct Song {
    Q_GADGET
    QML_VALUE_TYPE(song)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString artistName MEMBER artistName CONSTANT)
    Q_PROPERTY(QString artistKeyword MEMBER artistKeyword CONSTANT)
    Q_PROPERTY(QString artwork MEMBER artwork CONSTANT)
    Q_PROPERTY(QString playerArtwork MEMBER playerArtwork CONSTANT)
    Q_PROPERTY(QString videoArtwork MEMBER videoArtwork CONSTANT)
    // Not sent reads as not liked.
    Q_PROPERTY(bool fanned READ isFanned CONSTANT)

public:
    QString id;
    QString title;
    QString subtitle;
    QString artistName;
    QString artistKeyword;
    QString artwork;
    QString playerArtwork;
    // The audio's path or address; "" when the map has none.
    QString path;
    // Whole seconds; none for a fraction, which is no song length.
    std::optional<qint64> lengthSeconds;
    std::optional<qint64> playCount;
    // The owner's cover video; "" when there is none.
    QString videoArtwork;
    // The platform still prepares the audio.
    std::optional<bool> processing;
    std::optional<bool> fanned;
    std::optional<bool> isPrivate;
    std::optional<bool> isOwnSong;
    std::optional<bool> isSongNft;
    QStringList relatedNftTokenIds;
    QString firstStreamOptions;
    QString downloadType;
    QString absoluteUrl;
    // The listener owns a share of the song and hears it free.
    std::optional<bool> isPartOwner;
    // The map has "player_artwork": the player shows it in place of "artwork"
    // (also when it is empty).
    bool hasPlayerArtwork = false;

    bool isValid() const { return !id.isEmpty(); }
    bool isFanned() const { return fanned.value_or(false); }
    static Song fromJson(const QJsonObject &json);
    bool operator==(const Song &) const = default;
};

struct Album {
    QString id;
    QString title;
    QString subtitle;
    QString fullCover;
    // The owner's cover video; "" when there is none.
    QString videoArtwork;
    // As the platform writes it, a number or a text; "" when absent.
    QString yearReleased;
    QString description;
    std::optional<bool> fanned;
    std::optional<bool> hasMusic;
    std::optional<bool> isOwnAlbum;
    QStringList songIds;
    QString absoluteUrl;
    QString artistKeyword;

    bool isValid() const { return !id.isEmpty(); }
    static Album fromJson(const QJsonObject &json);
};

struct Playlist {
    QString id;
    QString title;
    QString image;
    std::optional<bool> fanned;
    std::optional<bool> hasMusic;
    std::optional<bool> isOwnPlaylist;
    QString creatorName;
    // The platform spells this key "playlist_creater_keyword".
    QString creatorKeyword;
    // "playlist" as a rule; the like and queue requests name it.
    QString entityType;
    // Told by the details only.
    std::optional<bool> isPrivate;

    bool isValid() const { return !id.isEmpty(); }
    static Playlist fromJson(const QJsonObject &json);
};

// A playlist as its page reads it: the listing's own texts over the
// playlist. The map goes back to the platform and the sheets as it came.
struct PlaylistListing {
    QJsonObject json;
    // The record's own id (its top level), apart from its playlist's
    // `entity`.`id`: the deletion and the cover upload name the record.
    QString id;
    Playlist playlist;
    QString title;
    QString subtitle;
    QString image;
    // The page's address on the platform's site, for sharing.
    QString url;
    // The playlist's song listings and its song ids, as they came: the list
    // shows and plays the listings, the play queue requests take the ids back.
    QJsonArray songs;
    // None when the playlist sends no list of ids.
    std::optional<QJsonArray> songIds;

    static PlaylistListing fromJson(const QJsonObject &json);
};

struct Video {
    QString id;
    QString title;
    QString artistKeyword;
    // A stored video: its address; otherwise the video service's id.
    std::optional<bool> isStoredVideo;
    QString storedVideoUrl;
    QString embedId;
    QString thumbnail;

    bool isValid() const { return !id.isEmpty(); }
    static Video fromJson(const QJsonObject &json);
};

struct Profile {
    QString id;
    QString keyword;
    // The display name: "name", else a listing's "title".
    QString name;
    QString accountType;
    QString locationName;
    QString primaryPhoto;
    QString hederaAccountId;
    // The platform calls a profile's fan flag "fand".
    std::optional<bool> fanned;
    std::optional<bool> hasMusic;
    std::optional<bool> kycApproved;
    // The viewer owns the profile.
    std::optional<bool> own;

    bool isValid() const { return !keyword.isEmpty() || !id.isEmpty(); }
    static Profile fromJson(const QJsonObject &json);
};

Q_DECLARE_METATYPE(Song)
