/*
 * Turns the JSON maps of a profile, its music, about text and gallery into value structs through
 * static fromJson readers. Larger maps delegate downwards: ProfileReply builds a ProfilePage,
 * which builds ProfileTabs, while ProfileMusic builds song and album listings, and an album builds
 * its own songs. A value_or gives a field a plain default; where it is left out, the optional
 * stays empty and "not said" can be told from "no". No state is shared, but completeHandedMap has
 * to run before ProfilePage::fromJson if the keys it fills are to be read.
 */
#include "common/models/profile_values.h"

#include "common/models/json_fields.h"
#include "common/utils/formatters.h"

#include <QJSValue>

#include <cmath>
#include <QJsonDocument>

namespace J = JsonFields;

// Each fallback here repeats the member's default in the header, so a tabs map without any keys
// equals a default-built ProfileTabs. Change both together.
ProfileTabs ProfileTabs::fromJson(const QJsonObject &json)
{
    ProfileTabs t;
    t.reviews = J::flag(json.value(QLatin1String("reviews_tab"))).value_or(false);
    t.drops = J::flag(json.value(QLatin1String("drops_tab"))).value_or(false);
    t.nfts = J::flag(json.value(QLatin1String("nfts_tab"))).value_or(false);
    t.playlists = J::flag(json.value(QLatin1String("playlists_tab"))).value_or(false);
    t.activity = J::flag(json.value(QLatin1String("activity_tab"))).value_or(false);
    t.gallery = J::flag(json.value(QLatin1String("gallery_tab"))).value_or(false);
    // Only a library said to be non-empty gets its link.
    t.libraryEmpty = J::flag(json.value(QLatin1String("fandlib_empty"))).value_or(true);
    return t;
}

// Reads two levels: page facts from the map itself, catalogue facts from its "entity". Without an
// entity map, toObject() gives an empty one and those fields take their fallbacks; isValid() still
// holds, as it tests only the outer map.
ProfilePage ProfilePage::fromJson(const QJsonObject &json)
{
    ProfilePage p;
    p.json = json;
    p.title = J::textOr(json.value(QLatin1String("title")));
    p.own = J::flag(json.value(QLatin1String("own")));
    p.hasSongs = J::flag(json.value(QLatin1String("has_songs"))).value_or(false);
    p.signedAgreement = J::flag(json.value(QLatin1String("signed_agreement"))).value_or(false);
    const QJsonValue streams = json.value(QLatin1String("total_streams"));
    // QString::number on a double would keep six significant digits and print 1234567 as
    // "1.23457e+06". Going through qint64 gives "1234567" and drops any fraction.
    p.totalStreams = streams.isDouble() ? QString::number(qint64(streams.toDouble())) : J::textOr(streams);
    p.hederaAccountId = J::textOr(json.value(QLatin1String("hedera_account_id"))).trimmed();
    p.image = J::textOr(json.value(QLatin1String("image")));
    p.banner = J::textOr(json.value(QLatin1String("banner")));
    p.profileUrl = J::textOr(json.value(QLatin1String("profileurl")));
    p.reviewCount = J::whole(json.value(QLatin1String("review_count"))).value_or(0);
    const QJsonObject entity = json.value(QLatin1String("entity")).toObject();
    // The id is kept twice: here as text, which is empty when unreadable, and below in entityId
    // with its JSON type unchanged.
    p.id = J::id(entity.value(QLatin1String("id"))).value_or(QString());
    p.keyword = J::textOr(entity.value(QLatin1String("keyword")));
    p.entityType = J::text(entity.value(QLatin1String("type"))).value_or(QStringLiteral("profile"));
    p.accountType = J::textOr(entity.value(QLatin1String("account_type")));
    p.locationName = J::textOr(entity.value(QLatin1String("location")).toObject().value(QLatin1String("name")));
    p.featured = J::flag(entity.value(QLatin1String("is_featured")));
    p.kycApproved = J::flag(entity.value(QLatin1String("kyc_approved")));
    p.fand = J::flag(entity.value(QLatin1String("fand")));
    p.songs = entity.value(QLatin1String("songs")).toArray();
    p.entity = entity;
    p.entityId = entity.value(QLatin1String("id"));
    p.songIds = entity.value(QLatin1String("song_ids")).toArray();
    p.location = entity.value(QLatin1String("location"));
    if (const std::optional<QJsonObject> info = J::object(json.value(QLatin1String("info")))) {
        p.genres = J::text(info->value(QLatin1String("genres")));
        p.instruments = J::text(info->value(QLatin1String("instruments")));
    }
    // Left empty without a map, so a caller can tell a profile that sent no tabs from one that
    // switched them all off.
    if (const std::optional<QJsonObject> tabs = J::object(json.value(QLatin1String("tabs"))))
        p.tabs = ProfileTabs::fromJson(*tabs);
    return p;
}

ProfileReply ProfileReply::fromJson(const QJsonObject &reply)
{
    ProfileReply r;
    const QJsonObject profile = J::object(reply.value(QLatin1String("profile"))).value_or(QJsonObject());
    // An empty map would still produce a page, with entityType "profile" and isValid() false. The
    // check keeps such a page out of the optional.
    if (!profile.isEmpty())
        r.profile = ProfilePage::fromJson(profile);
    r.profileIsPrivate = J::flag(reply.value(QLatin1String("profile_is_private")));
    return r;
}

ProfileMusic ProfileMusic::fromJson(const QJsonObject &reply)
{
    ProfileMusic m;
    // An element that is not a map becomes an empty listing instead of being skipped, so both
    // lists keep the length and order of the reply's arrays. A missing array simply gives an empty
    // list.
    for (const QJsonValue &song : reply.value(QLatin1String("singles")).toArray())
        m.singles.append(ProfileSongListing::fromJson(song.toObject()));
    for (const QJsonValue &album : reply.value(QLatin1String("albums")).toArray())
        m.albums.append(ProfileAlbumListing::fromJson(album.toObject()));
    const QJsonValue accepted = reply.value(QLatin1String("accepted_collabos"));
    // Only a real array sets the member. Absent or null leaves it empty, unlike singles and
    // albums, where absent and empty look the same.
    if (accepted.isArray())
        m.acceptedCollaborations = SongCollaboration::listFromJson(accepted);
    const QJsonValue pending = reply.value(QLatin1String("pending_collabos"));
    if (pending.isArray())
        m.pendingCollaborations = SongCollaboration::listFromJson(pending);
    return m;
}

// Works on its own copy, so the caller's map is untouched. With {"entity": {"has_music": true}}
// and ownByKeyword true, the result gains has_songs true, signed_agreement true, total_streams "0"
// and own true.
QJsonObject ProfilePage::completeHandedMap(QJsonObject map, bool ownByKeyword)
{
    const QJsonValue hasMusic = map.value(QLatin1String("entity")).toObject().value(QLatin1String("has_music"));
    // This overwrites any has_songs already there, while the keys below are filled only when
    // missing. Without has_music the value is undefined, and inserting undefined into a
    // QJsonObject removes the key, so fromJson then reads false.
    map.insert(QStringLiteral("has_songs"), hasMusic);
    // contains() is also true for a key holding null, so a null that was handed over stays null.
    if (!map.contains(QLatin1String("signed_agreement")))
        map.insert(QStringLiteral("signed_agreement"), hasMusic);
    if (!map.contains(QLatin1String("total_streams")))
        map.insert(QStringLiteral("total_streams"), QStringLiteral("0"));
    if (!map.contains(QLatin1String("own")))
        map.insert(QStringLiteral("own"), ownByKeyword);
    return map;
}

ProfileSongListing ProfileSongListing::fromJson(const QJsonObject &listing)
{
    ProfileSongListing l;
    l.json = listing;
    const QJsonObject entity = listing.value(QLatin1String("entity")).toObject();
    l.song = Song::fromJson(entity);
    l.entityId = entity.value(QLatin1String("id"));
    const QJsonValue length = entity.value(QLatin1String("length"));
    // Casting a non-finite or out-of-range double to an integer is undefined, hence the checks
    // first. Below 2^53 a double holds whole numbers exactly. 215.9 gives 215; a length sent as
    // text, or one that fails a check, leaves seconds at 0.
    if (length.isDouble() && std::isfinite(length.toDouble()) && std::fabs(length.toDouble()) < 9007199254740992.0)
        l.seconds = qint64(std::trunc(length.toDouble()));
    l.title = J::textOr(listing.value(QLatin1String("title")));
    // Missing and empty titles both fall back to the song's own, so l.song must be filled before
    // this point. The image below works the same way.
    if (l.title.isEmpty())
        l.title = l.song.title;
    l.image = J::textOr(listing.value(QLatin1String("image")));
    if (l.image.isEmpty())
        l.image = l.song.artwork;
    return l;
}

// Unlike a song listing, title and image have no fallback to the album's own values; they stay as
// the listing gave them.
ProfileAlbumListing ProfileAlbumListing::fromJson(const QJsonObject &listing)
{
    ProfileAlbumListing l;
    l.json = listing;
    const QJsonObject entity = listing.value(QLatin1String("entity")).toObject();
    l.album = Album::fromJson(entity);
    l.entityId = entity.value(QLatin1String("id"));
    l.title = J::textOr(listing.value(QLatin1String("title")));
    l.image = J::textOr(listing.value(QLatin1String("image")));
    // An album's songs are listings with an "entity" of their own, so they take the same reader as
    // singles.
    for (const QJsonValue &song : entity.value(QLatin1String("songs")).toArray())
        l.songs.append(ProfileSongListing::fromJson(song.toObject()));
    return l;
}

AgreementProfile AgreementProfile::fromJson(const QJsonObject &json)
{
    // A flat map has no "entity", so the map itself stands in and the lookups below serve both
    // shapes. The signed flag and the countries are read from the outer map in either case.
    const QJsonObject entity = J::object(json.value(QLatin1String("entity"))).value_or(json);
    AgreementProfile p;
    p.signedAgreement = J::flag(json.value(QLatin1String("signed_agreement"))).value_or(false);
    p.keyword = J::textOr(entity.value(QLatin1String("keyword")));
    p.address1 = J::textOr(entity.value(QLatin1String("p_address1")));
    p.address2 = J::textOr(entity.value(QLatin1String("p_address2")));
    p.city = J::textOr(entity.value(QLatin1String("p_city")));
    p.state = J::textOr(entity.value(QLatin1String("p_state")));
    p.zip = J::textOr(entity.value(QLatin1String("p_zip")));
    p.country = J::textOr(entity.value(QLatin1String("p_country")));
    p.countries = J::texts(json.value(QLatin1String("countries"))).value_or(QStringList());
    return p;
}

AccountTypeOption AccountTypeOption::fromJson(const QJsonObject &json)
{
    AccountTypeOption o;
    o.value = J::textOr(json.value(QLatin1String("value")));
    o.title = J::textOr(json.value(QLatin1String("title")));
    o.asksSpecializations = J::flag(json.value(QLatin1String("proceedToSpecializationSelection"))).value_or(false);
    return o;
}

SpecializationOption SpecializationOption::fromJson(const QJsonObject &json)
{
    // Filled by position: value first, then title, as declared. Both are strings, so reordering
    // the members would swap them without a compile error.
    return {J::textOr(json.value(QLatin1String("value"))), J::textOr(json.value(QLatin1String("title")))};
}

AboutDetails AboutDetails::fromJson(const QJsonObject &json)
{
    AboutDetails a;
    a.bio = J::textOr(json.value(QLatin1String("bio")));
    a.experience = J::textOr(json.value(QLatin1String("experience")));
    a.influences = J::textOr(json.value(QLatin1String("influences")));
    a.goals = J::textOr(json.value(QLatin1String("goals")));
    for (const QJsonValue &row : json.value(QLatin1String("specializations")).toArray()) {
        // A row without a readable title is skipped, so this list can be shorter than the array
        // sent.
        if (const std::optional<QString> title = J::text(row.toObject().value(QLatin1String("title"))))
            a.specializations.append(*title);
    }
    // The links arrive as JSON inside a string and need a second parse. OrderedJson does it
    // because QJsonObject sorts its keys and would lose the order sent.
    if (const std::optional<QString> links = J::text(json.value(QLatin1String("social_media_links")))) {
        a.socialLinks = OrderedJson::objectMembers(links->toUtf8());
    }
    return a;
}

bool AboutDetails::hasText(const QString &value)
{
    // Trimming comes first, so " null " counts as no text. The comparison is case-sensitive:
    // "Null" is shown.
    const QString trimmed = value.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String("null");
}

GalleryItem GalleryItem::fromJson(const QJsonObject &json)
{
    GalleryItem g;
    g.id = J::id(json.value(QLatin1String("id"))).value_or(QString());
    g.path = J::textOr(json.value(QLatin1String("path")));
    g.isStoredVideo = J::flag(json.value(QLatin1String("is_s3_video")));
    g.storedVideoUrl = J::textOr(json.value(QLatin1String("s3_video_url")));
    g.embedId = J::textOr(json.value(QLatin1String("embed_id")));
    g.title = J::textOr(json.value(QLatin1String("title")));
    g.viewCount = J::whole(json.value(QLatin1String("view_count")));
    return g;
}

GalleryPage GalleryPage::fromJson(const QJsonObject &reply)
{
    GalleryPage page;
    // Entries that are not maps still become items, with an empty id and so isValid() false.
    for (const QJsonValue &item : reply.value(QLatin1String("listings")).toArray())
        page.items.append(GalleryItem::fromJson(item.toObject()));
    return page;
}

ProfileVisuals ProfileVisuals::fromJson(const QJsonObject &json)
{
    ProfileVisuals v;
    v.image = J::text(json.value(QLatin1String("image")));
    v.banner = J::text(json.value(QLatin1String("banner")));
    v.imageId = J::whole(json.value(QLatin1String("image_id")));
    return v;
}

UploadedPhotoReply UploadedPhotoReply::fromJson(const QJsonObject &reply)
{
    // A missing "photo" becomes an empty map, so it ends as an empty photoId just like a photo
    // without an id.
    const QJsonObject photo = J::object(reply.value(QLatin1String("photo"))).value_or(QJsonObject());
    return UploadedPhotoReply{J::whole(photo.value(QLatin1String("id")))};
}

// An empty path skips the formatter, so "" reliably means there is no picture.
QString GalleryItem::url() const { return path.isEmpty() ? QString() : Formatters::imagePathToURL(path); }

QString GalleryItem::videoUrl() const
{
    return storedVideoUrl.isEmpty() ? QString() : Formatters::imagePathToURL(storedVideoUrl);
}

// The item has no id, so isValid() is false for it. The address sits in path and therefore still
// passes through imagePathToURL when url() is read.
GalleryItem GalleryItem::photoAt(const QString &url)
{
    GalleryItem item;
    item.path = url;
    return item;
}

QJsonObject jsonObjectOf(const QVariant &value)
{
    // A script value has to be unwrapped to a plain variant first, since fromVariant does not look
    // inside a QJSValue. On both routes toObject() turns anything that is not a map, such as a
    // list, into an empty object.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return QJsonValue::fromVariant(qvariant_cast<QJSValue>(value).toVariant()).toObject();
    return QJsonValue::fromVariant(value).toObject();
}
