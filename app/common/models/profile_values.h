#pragma once
// The values of a profile page, typed once from the platform's maps: the
// profile with its sections and tabs, its about details and the items of
// its gallery. The map a value came from is kept where it goes back to the
// platform or to another page as it came (route parameters, sheets).

#include "common/models/media_values.h"
#include "common/models/song_management_values.h"
#include "common/utils/ordered_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Which sections the platform enables on a profile; absent or null is off.
struct ProfileTabs {
    bool reviews = false;
    bool drops = false;
    bool nfts = false;
    bool playlists = false;
    bool activity = false;
    bool gallery = false;
    bool libraryEmpty = true;

    static ProfileTabs fromJson(const QJsonObject &json);
};

// A map a view hands over, however QML carried it: JSON, a plain map or a
// script value. Empty when it is none of these.
QJsonObject jsonObjectOf(const QVariant &value);

struct ProfilePage {
    QJsonObject json;
    QString title;
    std::optional<bool> own;
    bool hasSongs = false;
    bool signedAgreement = false;
    QString totalStreams;
    QString hederaAccountId;
    QString image;
    QString banner;
    QString profileUrl;
    qint64 reviewCount = 0;
    // Of the profile as a catalogue entity.
    QString id;
    QString keyword;
    QString entityType;
    QString accountType;
    QString locationName;
    std::optional<bool> featured;
    std::optional<bool> kycApproved;
    std::optional<bool> fand;
    QJsonArray songs;
    // The entity map, its id and its song ids as the platform sent them: the
    // like, queue, play and reviews requests take them back as they came.
    QJsonObject entity;
    QJsonValue entityId;
    QJsonArray songIds;
    // The entity's location as sent: a conversation takes it on as it came.
    QJsonValue location;
    // "info": none when absent or null.
    std::optional<QString> genres;
    std::optional<QString> instruments;
    std::optional<ProfileTabs> tabs;

    bool isValid() const { return !json.isEmpty(); }
    bool isOwn() const { return own.value_or(false); }
    bool isArtist() const { return accountType == QLatin1String("artist"); }
    static ProfilePage fromJson(const QJsonObject &json);

    // A map an opener handed over, made whole the way the platform's would be:
    // `has_songs` from the entity's `has_music`, and the keys it lacks.
    static QJsonObject completeHandedMap(QJsonObject map, bool ownByKeyword);
};

// A profile reply: the profile (none when the reply holds no map or an
// empty one) and whether the profile is private (none when not said).
struct ProfileReply {
    std::optional<ProfilePage> profile;
    std::optional<bool> profileIsPrivate;

    static ProfileReply fromJson(const QJsonObject &reply);
};

// A song of a profile's music lists, as its listing: the listing's own title
// and image come before the song's. The listing goes back as it came (play,
// rename).
struct ProfileSongListing {
    QJsonObject json;
    // The entity's id as sent, for the play request.
    QJsonValue entityId;
    Song song;
    QString title;
    QString image;
    // The length in whole seconds, a fraction cut off, as the page counts it.
    qint64 seconds = 0;

    static ProfileSongListing fromJson(const QJsonObject &listing);
};

// An album of a profile's music lists, as its listing, with its songs.
struct ProfileAlbumListing {
    QJsonObject json;
    QJsonValue entityId;
    Album album;
    QString title;
    QString image;
    QList<ProfileSongListing> songs;

    static ProfileAlbumListing fromJson(const QJsonObject &listing);
};

// A profile's music reply: its singles and albums, and the user's accepted
// and pending collaborations when the reply holds their lists.
struct ProfileMusic {
    QList<ProfileSongListing> singles;
    QList<ProfileAlbumListing> albums;
    std::optional<QList<SongCollaboration>> acceptedCollaborations;
    std::optional<QList<SongCollaboration>> pendingCollaborations;

    static ProfileMusic fromJson(const QJsonObject &reply);
};

// What the artist agreement sheet reads of the profile it is handed: the own profile map holds
// its details in "entity", the session's profile is flat; either says the
// agreement is signed.
struct AgreementProfile {
    bool signedAgreement = false;
    QString keyword;
    QString address1, address2, city, state, zip, country;
    // The platform's country names; none sent, none here.
    QStringList countries;

    static AgreementProfile fromJson(const QJsonObject &json);
};

// An account type the platform offers ("value" is sent, "title" shown).
struct AccountTypeOption {
    QString value;
    QString title;
    // The type asks for the profile's specializations.
    bool asksSpecializations = false;

    static AccountTypeOption fromJson(const QJsonObject &json);
};

// A specialization the platform offers ("value" is sent, "title" shown).
struct SpecializationOption {
    QString value;
    QString title;

    static SpecializationOption fromJson(const QJsonObject &json);
};

struct AboutDetails {
    QString bio;
    QString experience;
    QString influences;
    QString goals;
    QStringList specializations;
    // The links, read from their JSON text in its order (the order they are
    // shown in); none when absent, null or unreadable.
    std::optional<OrderedJson::Members> socialLinks;

    static AboutDetails fromJson(const QJsonObject &json);
    // Whether a visitor is shown a text entry: present, not blank and not the word "null".
    static bool hasText(const QString &value);
};

// One photo or video of a gallery page; the views read it as it is.
struct GalleryItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(bool isStoredVideo READ storedVideo)
    Q_PROPERTY(QString storedVideoUrl MEMBER storedVideoUrl)
    Q_PROPERTY(QString embedId MEMBER embedId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(double viewCount READ views)
    // The photo's and the stored video's absolute addresses, "" for none.
    Q_PROPERTY(QString url READ url)
    Q_PROPERTY(QString videoUrl READ videoUrl)
    QML_VALUE_TYPE(galleryItem)

public:
    QString id;
    QString path;
    std::optional<bool> isStoredVideo;
    QString storedVideoUrl;
    QString embedId;
    QString title;
    std::optional<qint64> viewCount;

    bool isValid() const { return !id.isEmpty(); }
    bool storedVideo() const { return isStoredVideo.value_or(false); }
    double views() const { return double(viewCount.value_or(0)); }
    QString url() const;
    QString videoUrl() const;
    static GalleryItem fromJson(const QJsonObject &json);
    // A photo known only by its address.
    static GalleryItem photoAt(const QString &url);
    bool operator==(const GalleryItem &) const = default;
};

Q_DECLARE_METATYPE(GalleryItem)

// One page of a gallery reply: its photos or videos in order.
struct GalleryPage {
    QList<GalleryItem> items;

    static GalleryPage fromJson(const QJsonObject &reply);
};

// A profile's picture and banner paths and the picture's gallery photo, as a
// profile map or the visuals reply sends them; none where it sends none (or
// no text), so a map without them keeps what is already shown.
struct ProfileVisuals {
    std::optional<QString> image;
    std::optional<QString> banner;
    // A whole number or its digits as text; none for anything else.
    std::optional<qint64> imageId;

    static ProfileVisuals fromJson(const QJsonObject &json);
};

// A photo the gallery stored: its id, a whole number or its digits as text.
struct UploadedPhotoReply {
    std::optional<qint64> photoId;

    static UploadedPhotoReply fromJson(const QJsonObject &reply);
};
