// The pages of profiles: who is private, about details, the music of a
// profile in the order its owner set, the gallery (generated photos and
// clips) with the owner's delete, retitle and set-as-picture, the profile
// update request, reports. The platform enforces what the client shows:
// nothing of a private profile goes to anybody but its owner, and only the
// owner changes a profile or its gallery.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/drop_routes.h"
#include "support/fake_platform.h"

#include <QBuffer>
#include <QDate>

#include <algorithm>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

// Object keyed by profile keyword. Each entry is one profile's page: its texts, the photo and
// video counts, the private flag, and the image, banner and temp_banner values once they are set.
const QString kPages = QStringLiteral("profile_pages");
// Object keyed by keyword, each entry holding a "photos" and a "videos" array. An entry appears
// the first time galleryOf is asked for that profile, and from then on it is what counts, not the
// page's numbers.
const QString kGallery = QStringLiteral("profile_gallery");
// Object keyed by keyword, each entry holding "singles", an array of song ids, and "albums", an
// object from album id as text to an array of song ids.
const QString kOrder = QStringLiteral("music_order");
const QString kReports = QStringLiteral("profile_reports");
// The prefix goes into stored photo paths and is also the address the pictures are served under.
// The pattern in that route spells it out again, so both have to change together.
const QString kGalleryMedia = QStringLiteral("/media/gallery/");

// A keyword without a page gives an empty object, so readers fall back to the defaults of toInt,
// toString and toBool instead of failing.
QJsonObject pageOf(const DemoData &data, const QString &keyword)
{
    return data.object(kPages).value(keyword).toObject();
}

// Privacy is always relative to a viewer: owners get false for their own page even with the flag
// set. A profile with no page, or no flag, counts as public.
bool isPrivateTo(const DemoData &data, const QString &keyword, const QString &viewer)
{
    return keyword != viewer && pageOf(data, keyword).value("private").toBool();
}

// Accounts are asked first and catalogue artists second, since an artist may have music but no
// account. A keyword found in neither gives 0.
qint64 profileIdOf(const DemoData &data, const QString &keyword)
{
    if (const std::optional<QJsonObject> user = data.userByKeyword(keyword))
        return user->value("profile_id").toInteger();
    return demoLibraryCatalogue()->profiles.value(keyword).value("id").toInteger();
}

// The gallery of a profile, made on first use from its page's counts.
QJsonObject galleryOf(DemoData &data, const QString &keyword)
{
    // The stored entry wins over the page's counts. Without this early return each call would
    // build the gallery afresh, and deleted photos would come back while uploads and new titles
    // vanished.
    QJsonObject all = data.object(kGallery);
    if (all.contains(keyword))
        return all.value(keyword).toObject();
    const QJsonObject page = pageOf(data, keyword);
    // Ids are spread out by profile: for profile 7 the base is 7000, so its generated photos are
    // 7001, 7002 and on, and its clips 7501, 7502 and on. Uploaded photos are numbered from 7201
    // by addGalleryPhoto.
    const qint64 base = profileIdOf(data, keyword) * 1000;
    QJsonArray photos;
    // Numbering starts at 1 because n is also the picture's file name, and photoPng draws that
    // same number on it. A count of 0 or a missing one leaves the array empty.
    for (int n = 1; n <= page.value("photos").toInt(); ++n)
        photos.append(QJsonObject{{"id", base + n}, {"path", kGalleryMedia + keyword + QStringLiteral("/%1.png").arg(n)}});
    QJsonArray videos;
    for (int n = 1; n <= page.value("videos").toInt(); ++n)
        videos.append(QJsonObject{{"id", base + 500 + n},
                                  {"title", QStringLiteral("Live clip %1").arg(n)},
                                  {"is_s3_video", true},
                                  {"s3_video_url", QStringLiteral("/media/demo/videos/gallery-%1-%2.avi").arg(keyword).arg(n)},
                                  {"embed_id", QJsonValue::Null},
                                  {"view_count", 40 * n}});
    const QJsonObject gallery{{"photos", photos}, {"videos", videos}};
    all.insert(keyword, gallery);
    // Saved even when both arrays are empty, so a mere read writes to the data. That is why
    // galleryOf and the functions calling it take DemoData by non-const reference.
    data.setValue(kGallery, all);
    return gallery;
}

// Replaces the whole entry of one profile, so the caller must pass both arrays, not just the one
// it changed. Callers start from galleryOf and swap in the changed array.
void setGallery(DemoData &data, const QString &keyword, const QJsonObject &gallery)
{
    QJsonObject all = data.object(kGallery);
    all.insert(keyword, gallery);
    data.setValue(kGallery, all);
}

// A generated photo: a gradient with its number, at one of three sizes.
QByteArray photoPng(const QString &keyword, int n)
{
    static const QSize sizes[] = {{640, 480}, {480, 640}, {800, 800}};
    // The remainder picks the shape: photo 1 is 480 by 640, photo 2 is 800 by 800, photo 3 is 640
    // by 480, and photo 4 is like photo 1 again.
    const QSize size = sizes[n % 3];
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // The keyword's hash gives each profile a starting hue, and each further photo moves it by 47
    // degrees. The remainder keeps it within 0 to 359, the range fromHsv accepts; a sum of 400
    // becomes 40.
    const int hue = int((qHash(keyword) + quint32(n) * 47) % 360);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv(hue, 160, 220));
    g.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 200, 90));
    // A new QImage has undefined pixels, so the gradient has to cover the whole rectangle before
    // the number is drawn on it.
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(size.height() / 5);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(n));
    // The painter is closed before the image is saved, so that all drawing is finished and the
    // image is no longer being painted on.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The owner's order of their music: the singles and each album's songs.
QJsonObject orderOf(DemoData &data, const QString &keyword)
{
    // The order is worked out from the catalogue once and then stored. Later catalogue changes do
    // not reach a stored order by themselves, so code that adds an album or a song has to update
    // it too, as createAlbum and demoAddUploadedSong do.
    QJsonObject all = data.object(kOrder);
    if (all.contains(keyword))
        return all.value(keyword).toObject();
    const LibraryCatalogue &c = *demoLibraryCatalogue();
    // Collects the songs placed in one of this artist's albums, so the second pass can leave them
    // out of the singles. The albums must therefore be gone through first. With songs 10 and 11
    // and an album 3 holding 11, the result is singles [10] and albums {"3": [11]}.
    QSet<qint64> inAlbums;
    QJsonObject albums;
    QList<qint64> albumIds = c.albums.keys();
    // Sorted so the result does not depend on the order in which keys() returns the ids.
    std::sort(albumIds.begin(), albumIds.end());
    for (qint64 id : albumIds) {
        const QJsonObject album = c.albums.value(id);
        if (album.value("artistKeyword").toString() != keyword)
            continue;
        QJsonArray ids;
        for (const QJsonValue &songId : album.value("song_ids").toArray()) {
            // Ids the catalogue has no song for are dropped here, so the order holds only songs
            // that can be listed.
            if (c.songs.contains(songId.toInteger())) {
                ids.append(songId.toInteger());
                inAlbums.insert(songId.toInteger());
            }
        }
        // An album without songs still gets its entry. reorder accepts only albums present in this
        // object as targets, so an empty one can be filled that way.
        albums.insert(QString::number(id), ids);
    }
    QJsonArray singles;
    QList<qint64> songIds = c.songs.keys();
    std::sort(songIds.begin(), songIds.end());
    for (qint64 id : songIds) {
        if (c.songs.value(id).value("artistKeyword").toString() == keyword && !inAlbums.contains(id))
            singles.append(id);
    }
    const QJsonObject order{{"singles", singles}, {"albums", albums}};
    all.insert(keyword, order);
    data.setValue(kOrder, all);
    return order;
}

// Joins the two sources: the stored order says which songs go where, and the catalogue supplies
// the listings, made for the given viewer. It does not check privacy, so a route showing somebody
// else's music has to do that before calling it.
QJsonObject musicReply(DemoData &data, const QString &keyword, const QString &viewer)
{
    const LibraryCatalogue &c = *demoLibraryCatalogue();
    const QJsonObject order = orderOf(data, keyword);
    QJsonArray singles;
    for (const QJsonValue &id : order.value("singles").toArray())
        singles.append(c.songListing(id.toInteger(), viewer));
    QJsonArray albums;
    const QJsonObject albumOrder = order.value("albums").toObject();
    for (auto it = albumOrder.begin(); it != albumOrder.end(); ++it) {
        QJsonObject listing = c.albumListing(it.key().toLongLong(), viewer);
        // The entity is a copy, as Qt's JSON values are. What is added to it below reaches the
        // reply only because it is inserted into the listing again at the end.
        QJsonObject entity = listing.value("entity").toObject();
        QJsonArray songs;
        // Songs come from the stored order and not from the album's song_ids, so the owner's moves
        // show here.
        for (const QJsonValue &id : it.value().toArray())
            songs.append(c.songListing(id.toInteger(), viewer));
        entity.insert("songs", songs);
        const QJsonObject album = c.albums.value(it.key().toLongLong());
        entity.insert("year_released", album.value("year_released"));
        entity.insert("description", album.value("description").toString());
        // The cover and its looping video, while the owner keeps them.
        const QString cover = album.value("full_cover").toString();
        entity.insert("full_cover", cover);
        // With no cover of its own the listing keeps whatever image albumListing gave it, if any.
        if (!cover.isEmpty())
            listing.insert("image", cover);
        // An empty or missing video is sent as null, not as an empty string. deleteAlbumCover
        // leaves an empty string behind, so a deleted video comes out as null too.
        entity.insert("video_artwork", album.value("video_artwork").toString().isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                                         : album.value("video_artwork"));
        listing.insert("entity", entity);
        albums.append(listing);
    }
    // The success flag is put in here because both music routes hand this object to
    // ScriptedReply::json instead of DemoReply::ok.
    return QJsonObject{{"success", true}, {"singles", singles}, {"albums", albums}};
}

// Moves one song to position n, counted from 1, of the singles or an album. The work is done on
// copies: take the song out, check the position, put it in, then store. Any refusal on the way
// leaves the stored order as it was.
ScriptedReply reorder(DemoData &data, const QString &viewer, const RecordedRequest &r)
{
    bool songOk = false, albumOk = false, nOk = false;
    const qint64 songId = r.field("songid").toLongLong(&songOk);
    const QString albumId = r.field("albumid");
    // Parsed only to refuse text that is not a number. The text itself is used further on, because
    // the albums object has text keys.
    albumId.toLongLong(&albumOk);
    const int n = r.field("n").toInt(&nOk);
    if (!songOk || !albumOk || !nOk || n < 1)
        return DemoReply::fail(QStringLiteral("Invalid move."));
    QJsonObject order = orderOf(data, viewer);
    QJsonArray singles = order.value("singles").toArray();
    QJsonObject albums = order.value("albums").toObject();
    // "0" stands for the singles; anything else must be one of the viewer's own albums. The test
    // looks in the viewer's order, so an album of another artist is simply not there.
    if (albumId != QLatin1String("0") && !albums.contains(albumId))
        return DemoReply::fail(QStringLiteral("You can only move songs into your own albums."), 403);
    // Out of the list it was in; only the owner's own songs move.
    bool found = false;
    // This search is also the ownership check: only the viewer's own order is looked through, so a
    // song of somebody else is not found and the move is refused below.
    for (qsizetype i = 0; i < singles.size() && !found; ++i) {
        if (singles.at(i).toInteger() == songId) {
            singles.removeAt(i);
            found = true;
        }
    }
    for (auto it = albums.begin(); it != albums.end() && !found; ++it) {
        QJsonArray ids = it.value().toArray();
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (ids.at(i).toInteger() == songId) {
                ids.removeAt(i);
                // Writes the shortened array back under a key that is already there, so no entry
                // is added while the iterator walks the object. Setting found then ends the outer
                // loop.
                albums.insert(it.key(), ids);
                found = true;
                break;
            }
        }
    }
    if (!found)
        return DemoReply::fail(QStringLiteral("That song is not yours to move."), 403);
    // Read after the removal, so a move within one list counts positions without the song itself.
    // With singles [11, 12, 13], moving 13 to n = 1 leaves [11, 12] and then gives [13, 11, 12].
    QJsonArray target = albumId == QLatin1String("0") ? singles : albums.value(albumId).toArray();
    // One past the end is allowed and means append: a target of two songs takes n from 1 to 3.
    if (n > target.size() + 1)
        return DemoReply::fail(QStringLiteral("Invalid position."));
    target.insert(n - 1, songId);
    if (albumId == QLatin1String("0"))
        singles = target;
    else
        albums.insert(albumId, target);
    // Only the stored order changes. The song_ids in the catalogue stay as they were, and orderOf
    // does not consult them again once an order is stored.
    QJsonObject all = data.object(kOrder);
    all.insert(viewer, QJsonObject{{"singles", singles}, {"albums", albums}});
    data.setValue(kOrder, all);
    return DemoReply::ok({{"message", "Song order saved"}});
}

// Texts that were never set are sent as empty strings and missing links as null, so every field is
// present in the reply.
ScriptedReply aboutDetails(const DemoData &data, const QString &viewer, const RecordedRequest &r)
{
    const QString keyword = r.queryValue("keyword");
    if (isPrivateTo(data, keyword, viewer))
        return DemoReply::fail(QStringLiteral("This profile is private."), 403);
    const QJsonObject page = pageOf(data, keyword);
    QJsonArray specializations;
    // The page stores plain titles, while the reply wraps each one in an object with a "title".
    for (const QJsonValue &title : page.value("specializations").toArray())
        specializations.append(QJsonObject{{"title", title}});
    QJsonObject reply{{"bio", page.value("bio").toString()},
                      {"experience", page.value("experience").toString()},
                      {"influences", page.value("influences").toString()},
                      {"goals", page.value("goals").toString()},
                      {"specializations", specializations}};
    // The links are kept as the JSON text they came in: its key order is the
    // order the profile shows them in.
    if (page.value("social_media_links").isString())
        reply.insert("social_media_links", page.value("social_media_links"));
    else if (page.contains("social_media_links"))
        reply.insert("social_media_links",
                     QString::fromUtf8(QJsonDocument(page.value("social_media_links").toObject()).toJson(QJsonDocument::Compact)));
    else
        reply.insert("social_media_links", QJsonValue::Null);
    return DemoReply::ok(reply);
}

// Applies whichever parts of the form were sent: the texts, the details sheet, the links. A field
// that is null was not sent and leaves its value alone; a text sent empty clears it. The page is
// edited as a copy and stored at the very end, so a refusal halfway saves nothing.
ScriptedReply updateProfile(DemoData &data, const QJsonObject &user, const RecordedRequest &r)
{
    const QString keyword = keywordOf(user);
    const QString accountType = r.field("account_type");
    if (accountType.isEmpty())
        return DemoReply::fail(QStringLiteral("account_type is required."));
    // Whether the user is an artist is read from the stored account, not from the account_type in
    // the request.
    const bool artist = user.value("account_type").toString() == QLatin1String("artist");
    if (!artist && (!r.field("genre").isNull() || !r.field("instruments").isNull()))
        return DemoReply::fail(QStringLiteral("Only artists have genres and instruments."));
    QJsonObject pages = data.object(kPages);
    QJsonObject page = pages.value(keyword).toObject();
    // Form field on the left, page key on the right. They differ for three of them: biography is
    // stored as bio, genre as genres and instruments keeps its name but, like genre, is refused
    // above for non-artists.
    const QList<std::pair<const char *, const char *>> texts{{"biography", "bio"},     {"experience", "experience"},
                                                             {"influences", "influences"}, {"goals", "goals"},
                                                             {"genre", "genres"},      {"instruments", "instruments"}};
    for (const auto &[field, key] : texts) {
        const QString value = r.field(QString::fromLatin1(field));
        if (!value.isNull())
            page.insert(QString::fromLatin1(key), value);
    }
    // The details sheet: the name and city, and a flag per specialization.
    const QString name = r.field("name");
    // The presence of a name marks the request as coming from the details sheet. Only then are the
    // city and a known account type demanded, and only then are the specialization flags read.
    if (!name.isNull()) {
        if (name.trimmed().isEmpty() || r.field("city").trimmed().isEmpty())
            return DemoReply::fail(QStringLiteral("A name and a location are required."));
        bool known = false;
        for (const QJsonValue &type : data.array("account_types"))
            known = known || type.toObject().value("value").toString() == accountType;
        if (!known)
            return DemoReply::fail(QStringLiteral("Unknown account type."));
        page.insert("name", name.trimmed());
        page.insert("city", r.field("city").trimmed());
        QJsonArray ticked;
        bool anyFlag = false;
        for (const QJsonValue &row : data.array("specializations")) {
            // The form has one field per specialization, named by the row's "value", and "t" means
            // ticked. The page stores the row's title, not its value.
            const QString flag = r.field(row.toObject().value("value").toString());
            anyFlag = anyFlag || !flag.isNull();
            if (flag == QLatin1String("t"))
                ticked.append(row.toObject().value("title"));
        }
        // Tells "no flags sent" from "all unticked". Without any flag the stored list stays; with
        // flags sent but none of them "t", ticked is empty and the list is cleared.
        if (anyFlag)
            page.insert("specializations", ticked);
    }
    const QString links = r.field("social_media_links");
    if (!links.isNull()) {
        const QJsonDocument doc = QJsonDocument::fromJson(links.toUtf8());
        if (!doc.isObject())
            return DemoReply::fail(QStringLiteral("Invalid links."));
        // The parsed document serves only as a check that the text is a JSON object. Storing the
        // parsed object would lose the order, since QJsonObject sorts its keys: {"b": 1, "a": 2}
        // would come back with "a" first.
        page.insert("social_media_links", links);
    }
    pages.insert(keyword, page);
    data.setValue(kPages, pages);
    return DemoReply::ok({{"message", "Profile updated"}});
}

ScriptedReply galleryPage(DemoData &data, const QString &viewer, const RecordedRequest &r)
{
    const QString keyword = r.queryValue("keyword");
    const QString type = r.queryValue("gallery_type");
    // The type is also the key into the gallery object, so it is limited to the two arrays that
    // exist there.
    if (type != QLatin1String("photos") && type != QLatin1String("videos"))
        return DemoReply::fail(QStringLiteral("Unknown gallery type."));
    if (isPrivateTo(data, keyword, viewer))
        return DemoReply::fail(QStringLiteral("This profile is private."), 403);
    const int offset = qMax(0, r.queryValue("offset").toInt());
    // A missing or unreadable count reads as 0 and becomes 1; 500 becomes 60. A bad offset
    // likewise starts the page at 0.
    const int count = qBound(1, r.queryValue("count").toInt(), 60);
    const QJsonArray all = galleryOf(data, keyword).value(type).toArray();
    QJsonArray page;
    // A video says whether the one asking owns it.
    const bool own = !viewer.isEmpty() && viewer == keyword;
    // The size test stands first on purpose: with an offset past the end the loop stops before
    // offset + count is worked out, a sum that could overflow an int for a huge offset.
    for (int i = offset; i < all.size() && i < offset + count; ++i) {
        QJsonObject item = all.at(i).toObject();
        if (type == QLatin1String("videos"))
            item.insert("owner", own);
        page.append(item);
    }
    return DemoReply::ok({{"listings", page}});
}

// Deletes or retitles an item of the signed-in user's own gallery.
ScriptedReply changeItem(DemoData &data, const QString &viewer, const RecordedRequest &r, const QString &type,
                         const QString &prefix, bool remove)
{
    bool ok = false;
    // The id is whatever follows the route's prefix. Anything there that is not a plain number is
    // answered as not found.
    const qint64 id = r.path.mid(prefix.size()).toLongLong(&ok);
    if (!ok)
        return DemoReply::fail(QStringLiteral("Not found."), 404);
    // Only the viewer's own gallery is opened, so finding the id in it is what proves ownership.
    QJsonObject gallery = galleryOf(data, viewer);
    QJsonArray items = gallery.value(type).toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        if (item.value("id").toInteger() != id)
            continue;
        if (remove) {
            items.removeAt(i);
        } else {
            const QString title = r.field("title").trimmed();
            if (title.isEmpty())
                return DemoReply::fail(QStringLiteral("A title is required."));
            item.insert("title", title);
            items.replace(i, item);
        }
        // The item sits in an array that sits in an object, and all of them are copies. The change
        // has to be put back level by level before setGallery can store it.
        gallery.insert(type, items);
        setGallery(data, viewer, gallery);
        return DemoReply::ok({{"message", remove ? QStringLiteral("Deleted") : QStringLiteral("Title saved")}});
    }
    // Not in the user's own gallery: someone else's, or gone.
    return DemoReply::fail(QStringLiteral("You can only change your own gallery."), 403);
}

// Stores the photo's path in two places, the profile page's "image", which pictureOf prefers, and
// the account's "img_path". Leaving one out would let the two show different pictures.
ScriptedReply setPicture(DemoData &data, const QString &viewer, const RecordedRequest &r)
{
    // An unreadable photo_id becomes 0. Gallery ids are numbered from at least 1, so it matches
    // nothing and ends in the refusal below.
    const qint64 id = r.field("photo_id").toLongLong();
    for (const QJsonValue &photo : galleryOf(data, viewer).value("photos").toArray()) {
        if (photo.toObject().value("id").toInteger() != id)
            continue;
        QJsonObject pages = data.object(kPages);
        QJsonObject page = pages.value(viewer).toObject();
        page.insert("image", photo.toObject().value("path"));
        pages.insert(viewer, page);
        data.setValue(kPages, pages);
        // The account's own picture too: the signed-in profile reads it.
        QJsonArray users = data.users();
        for (qsizetype i = 0; i < users.size(); ++i) {
            QJsonObject user = users.at(i).toObject();
            if (user.value("keyword").toString() != viewer)
                continue;
            user.insert("img_path", photo.toObject().value("path"));
            users.replace(i, user);
        }
        data.setValue(QStringLiteral("users"), users);
        return DemoReply::ok({{"message", "Profile picture updated"}});
    }
    return DemoReply::fail(QStringLiteral("Only your own gallery photos can be your picture."), 403);
}

// Object from a running number, as text, to the content type and the bytes of one upload.
const QString kUploads = QStringLiteral("profile_uploads");
const QString kUploadedMedia = QStringLiteral("/media/uploaded/");

// An uploaded image of the user: kept with its type, served under its own
// address. Only an image (by what the bytes hold) is taken.
std::optional<QString> keepImage(DemoData &data, const MultipartPart &part)
{
    // Decoding is only a test of the content. The original bytes are stored, not a re-encoded
    // image.
    QImage image;
    if (part.data.isEmpty() || !image.loadFromData(part.data))
        return std::nullopt;
    QJsonObject all = data.object(kUploads);
    // The number follows from how many uploads are kept, so entries must stay. With 1, 2 and 3
    // stored, removing 1 would make the next upload 3 and overwrite the one there.
    const QString id = QString::number(all.size() + 1);
    // The extension only dresses the address; the serving route looks at the number and replies
    // with the stored type. A type other than these two is given "png".
    const QString extension = part.contentType == "image/jpeg" ? QStringLiteral("jpg")
                              : part.contentType == "image/gif" ? QStringLiteral("gif")
                                                                  : QStringLiteral("png");
    // The bytes are held as base64 because a JSON string cannot carry arbitrary binary data. A
    // part without a content type is recorded as PNG.
    all.insert(id, QJsonObject{{"type", QString::fromLatin1(part.contentType.isEmpty() ? "image/png" : part.contentType)},
                               {"bytes", QString::fromLatin1(part.data.toBase64())}});
    data.setValue(kUploads, all);
    return kUploadedMedia + id + QLatin1Char('.') + extension;
}

// Sets one value of a page and leaves the rest alone. An undefined value removes the key
// altogether, whereas null would be stored as a value; deleteBanner relies on the difference.
void setPageValue(DemoData &data, const QString &keyword, const QString &key, const QJsonValue &value)
{
    QJsonObject pages = data.object(kPages);
    QJsonObject page = pages.value(keyword).toObject();
    if (value.isUndefined())
        page.remove(key);
    else
        page.insert(key, value);
    pages.insert(keyword, page);
    data.setValue(kPages, pages);
}

ScriptedReply addGalleryPhoto(DemoData &data, const QString &viewer, const RecordedRequest &r)
{
    const std::optional<QString> path = keepImage(data, r.part("photo"));
    if (!path)
        return DemoReply::fail(QStringLiteral("Only images can be gallery photos."));
    QJsonObject gallery = galleryOf(data, viewer);
    QJsonArray photos = gallery.value("photos").toArray();
    // Starts from the higher of base + 200 and the largest id present, then adds one. For profile
    // 7 with photos 7001 and 7002 the first upload is 7201 and the next 7202, clear of the
    // generated photos.
    qint64 id = profileIdOf(data, viewer) * 1000 + 200;
    for (const QJsonValue &photo : photos)
        id = qMax(id, photo.toObject().value("id").toInteger());
    ++id;
    // Put at the front, so the newest upload comes first in the gallery.
    photos.prepend(QJsonObject{{"id", id}, {"path", *path}});
    gallery.insert("photos", photos);
    setGallery(data, viewer, gallery);
    return DemoReply::ok({{"message", "Photo uploaded"}, {"photo", QJsonObject{{"id", id}}}});
}

// The picture and banner the owner's own page shows: an uploaded banner,
// the generated one, or none.
QJsonValue bannerOf(const QJsonObject &page, const QString &keyword)
{
    // The value is either a path, set by an upload, or a flag. True means the generated picture
    // number 1, while false or a missing value means no banner.
    const QJsonValue banner = page.value("banner");
    if (banner.isString())
        return banner;
    if (banner.toBool())
        return kGalleryMedia + keyword + QStringLiteral("/1.png");
    return QJsonValue::Null;
}

// Tries three sources in turn: the picture set on the page, a generated one if the gallery has
// photos, and the account's img_path. Null means none of them had one, and the callers decide what
// to do then.
QJsonValue pictureOf(DemoData &data, const QJsonObject &page, const QString &keyword)
{
    if (page.contains("image"))
        return page.value("image");
    // The gallery only has to hold some photo. The address is that of generated picture 2, which
    // is drawn on request whether or not the gallery has an entry for it.
    if (!galleryOf(data, keyword).value("photos").toArray().isEmpty())
        return kGalleryMedia + keyword + QStringLiteral("/2.png");
    // The account's own picture, the one the header shows.
    if (const std::optional<QJsonObject> user = data.userByKeyword(keyword);
        user && !user->value("img_path").toString().isEmpty())
        return user->value("img_path");
    return QJsonValue::Null;
}

ScriptedReply ownVisuals(DemoData &data, const QString &viewer)
{
    const QJsonObject page = pageOf(data, viewer);
    const QJsonValue image = pictureOf(data, page, viewer);
    // Stays null when the picture in use is not a photo in the gallery, for example when it is the
    // account's own. The match is by path, the value setPicture copies from the photo.
    QJsonValue imageId = QJsonValue::Null;
    for (const QJsonValue &photo : galleryOf(data, viewer).value("photos").toArray()) {
        if (photo.toObject().value("path") == image)
            imageId = photo.toObject().value("id");
    }
    return DemoReply::ok({{"image", image.isNull() ? QStringLiteral("/static/default-music-listing.svg") : image},
                          {"image_id", imageId},
                          {"banner", bannerOf(page, viewer)}});
}

ScriptedReply uploadBanner(DemoData &data, const QString &viewer, const RecordedRequest &r, bool temporary)
{
    const std::optional<QString> path = keepImage(data, r.part("texture"));
    if (!path)
        return DemoReply::fail(QStringLiteral("The banner must be an image."));
    // A preview is kept under its own key. bannerOf reads only "banner", so uploading a preview
    // does not change the banner a profile shows.
    setPageValue(data, viewer, temporary ? QStringLiteral("temp_banner") : QStringLiteral("banner"), *path);
    return DemoReply::ok({{"message", temporary ? "Banner preview ready" : "Banner updated"}});
}

ScriptedReply deleteBanner(DemoData &data, const QString &viewer, bool temporary)
{
    const QString key = temporary ? QStringLiteral("temp_banner") : QStringLiteral("banner");
    // No preview left over is nothing to remove, not a failure: a banner
    // seeded or kept from an earlier visit is deleted all the same.
    const bool present = pageOf(data, viewer).contains(key) && pageOf(data, viewer).value(key) != QJsonValue(false);
    if (!present && !temporary)
        return DemoReply::fail(QStringLiteral("There is no banner to delete."), 404);
    setPageValue(data, viewer, key, QJsonValue::Undefined);
    return DemoReply::ok({{"message", temporary ? "Banner preview removed" : "Banner deleted"}});
}

// Object from keyword to an array of status updates, oldest first, as postStatus appends them.
const QString kStatuses = QStringLiteral("profile_statuses");

// A profile's feed: its status updates (newest first), then its albums and
// songs. Private profiles keep theirs from others.
ScriptedReply activityFeed(DemoData &data, const QString &viewer, const RecordedRequest &r)
{
    const QString keyword = r.queryValue("keyword");
    if (isPrivateTo(data, keyword, viewer))
        return DemoReply::fail(QStringLiteral("This profile is private."), 403);
    const LibraryCatalogue &c = *demoLibraryCatalogue();
    QJsonArray all;
    const QJsonArray statuses = data.object(kStatuses).value(keyword).toArray();
    const QJsonObject page = pageOf(data, keyword);
    // A page without a name falls back to the keyword, so the subtitle is not left blank.
    const QString name = page.value("name").toString(keyword);
    // Walked backwards because the newest status is at the end of the stored array.
    for (qsizetype i = statuses.size() - 1; i >= 0; --i) {
        const QJsonObject status = statuses.at(i).toObject();
        all.append(QJsonObject{{"title", status.value("text")},
                               {"subtitle", QStringLiteral("Status update · ") + name},
                               {"image", QJsonValue::Null},
                               {"entity", QJsonObject{{"type", "profile"},
                                                      {"id", QStringLiteral("status-%1").arg(status.value("id").toInteger())},
                                                      {"keyword", keyword}}}});
    }
    QList<qint64> albumIds = c.albums.keys();
    std::sort(albumIds.begin(), albumIds.end());
    for (qint64 id : albumIds) {
        if (c.albums.value(id).value("artistKeyword").toString() == keyword)
            all.append(c.albumListing(id, viewer));
    }
    QList<qint64> songIds = c.songs.keys();
    std::sort(songIds.begin(), songIds.end());
    for (qint64 id : songIds) {
        // Songs are taken by artist alone, so a song in an album is listed here as well as its
        // album above.
        if (c.songs.value(id).value("artistKeyword").toString() == keyword)
            all.append(c.songListing(id, viewer));
    }
    // The whole feed is built before the page is cut, because offset counts across statuses,
    // albums and songs together. With 2 statuses and 3 albums, offset 4 starts at the third album.
    const int offset = qMax(0, r.queryValue("offset").toInt());
    const int count = qBound(1, r.queryValue("count").toInt(), 60);
    QJsonArray feed;
    for (int i = offset; i < all.size() && i < offset + count; ++i)
        feed.append(all.at(i));
    return DemoReply::ok({{"feed", feed}});
}

// The collectible drops a profile made, as listings, by offset: the public
// ones for everybody, the private ones for their maker too. Private
// profiles keep theirs from others.
ScriptedReply profileDrops(const DemoData &data, const QString &viewer, const RecordedRequest &r)
{
    const QString keyword = r.queryValue("keyword");
    if (isPrivateTo(data, keyword, viewer))
        return DemoReply::fail(QStringLiteral("This profile is private."), 403);
    bool offsetOk = false;
    bool countOk = false;
    const int offset = r.queryValue("offset").toInt(&offsetOk);
    const int count = r.queryValue("count").toInt(&countOk);
    // Stricter than the gallery and the feed: a missing or unreadable offset or count is refused
    // here instead of being brought into range. Only a count above 60 is quietly cut, in the loop
    // below.
    if (!offsetOk || !countOk || offset < 0 || count <= 0)
        return DemoReply::fail(QStringLiteral("Invalid page."));
    // Taken from the account; a profile without one gives an empty subtitle.
    const QString name = data.userByKeyword(keyword).value_or(QJsonObject()).value("name").toString();
    QJsonArray all;
    for (const QJsonValue &value : data.object("drops").value("drops").toArray()) {
        const QJsonObject drop = value.toObject();
        if (drop.value("creator_keyword").toString() != keyword || (drop.value("is_private").toBool() && viewer != keyword))
            continue;
        const bool live = DropRoutes::isLive(data.loadedAt(), drop);
        QJsonObject listing{{"title", drop.value("name")},
                            {"subtitle", name},
                            {"entity", QJsonObject{{"type", "drop"},
                                                   {"id", drop.value("drop_id")},
                                                   {"slug", drop.value("slug")},
                                                   {"creator_profile_keyword", keyword},
                                                   {"is_live", live},
                                                   {"has_active_sales", drop.value("has_active_sales").toBool()}}}};
        const QString cover = drop.value("default_image").toString().trimmed();
        // The two image keys are left out altogether when there is no cover, rather than sent
        // empty.
        if (!cover.isEmpty()) {
            listing.insert("thumbnail", cover);
            listing.insert("image", cover);
        }
        all.append(listing);
    }
    QJsonArray drops;
    for (int i = offset; i < all.size() && i < offset + qMin(count, 60); ++i)
        drops.append(all.at(i));
    return DemoReply::ok({{"drops", drops}});
}

ScriptedReply postStatus(DemoData &data, const QJsonObject &user, const RecordedRequest &r)
{
    const QString text = r.field("status_update").trimmed();
    if (text.isEmpty())
        return DemoReply::fail(QStringLiteral("Please write your update."));
    // Only to the user's own profile.
    if (r.field("profile_id") != QString::number(user.value("profile_id").toInteger()))
        return DemoReply::fail(QStringLiteral("You can only post to your own profile."), 403);
    QJsonObject all = data.object(kStatuses);
    const QString keyword = keywordOf(user);
    QJsonArray statuses = all.value(keyword).toArray();
    // Ids count up from 1 with the length of the array, which is enough to keep them apart within
    // one profile as long as updates are only appended.
    statuses.append(QJsonObject{{"id", statuses.size() + 1}, {"text", text}});
    all.insert(keyword, statuses);
    data.setValue(kStatuses, all);
    return DemoReply::ok({{"message", "Status update posted"}});
}

// The owner renames a song or edits an album; the platform checks the
// owner and the year as the client does.
ScriptedReply renameSong(const QString &viewer, const RecordedRequest &r, const QString &prefix)
{
    LibraryCatalogue &c = *demoLibraryCatalogue();
    const qint64 id = r.path.mid(prefix.size()).toLongLong();
    // An id that does not parse becomes 0 and is expected to end here as well. The test also has
    // to come before c.songs[id], since operator[] would create an empty song for an unknown id.
    if (!c.songs.contains(id))
        return DemoReply::fail(QStringLiteral("Song not found."), 404);
    if (c.songs.value(id).value("artistKeyword").toString() != viewer)
        return DemoReply::fail(QStringLiteral("That song is not yours."), 403);
    const QString title = r.field("title").trimmed();
    if (title.isEmpty())
        return DemoReply::fail(QStringLiteral("A name is required."));
    // Written straight into the catalogue, not into DemoData. The stored order holds only ids and
    // needs no change.
    c.songs[id].insert("title", title);
    return DemoReply::ok({{"message", "Song name saved"}});
}

ScriptedReply editAlbum(const QString &viewer, const RecordedRequest &r, const QString &prefix)
{
    LibraryCatalogue &c = *demoLibraryCatalogue();
    const qint64 id = r.path.mid(prefix.size()).toLongLong();
    if (!c.albums.contains(id))
        return DemoReply::fail(QStringLiteral("Album not found."), 404);
    if (c.albums.value(id).value("artistKeyword").toString() != viewer)
        return DemoReply::fail(QStringLiteral("That album is not yours."), 403);
    const QString title = r.field("title").trimmed();
    // Accepts the years 1900 to 2099, in exactly four digits, so the toInt below has a number to
    // read.
    static const QRegularExpression year(QStringLiteral("^(19|20)[0-9]{2}$"));
    if (title.isEmpty() || !year.match(r.field("year_released")).hasMatch())
        return DemoReply::fail(QStringLiteral("A name and a release year are required."));
    c.albums[id].insert("title", title);
    c.albums[id].insert("year_released", r.field("year_released").toInt());
    // All three details are overwritten on each save; a request without a description empties it.
    c.albums[id].insert("description", r.field("description").trimmed());
    return DemoReply::ok({{"message", "Album details saved"}});
}

// A new empty album of the signed-in user, last in their albums.
ScriptedReply createAlbum(DemoData &data, const QString &viewer)
{
    LibraryCatalogue &c = *demoLibraryCatalogue();
    // New ids start at 9000, or one above the highest album if that is more. With 412 as the
    // highest the first new album is 9000 and the next 9001.
    qint64 id = 9000;
    for (auto it = c.albums.cbegin(); it != c.albums.cend(); ++it)
        id = std::max(id, it.key() + 1);
    c.albums.insert(id, QJsonObject{{"id", id},
                                    {"title", QStringLiteral("New Album")},
                                    {"artistKeyword", viewer},
                                    {"song_ids", QJsonArray{}},
                                    {"year_released", QDate::currentDate().year()},
                                    {"description", QString()}});
    // The catalogue entry alone would not be enough: if this user's order was stored earlier,
    // orderOf returns it without the new album. If it is only made now, the album is already in it
    // and the insert below changes nothing.
    QJsonObject order = orderOf(data, viewer);
    QJsonObject albums = order.value("albums").toObject();
    albums.insert(QString::number(id), QJsonArray{});
    order.insert("albums", albums);
    QJsonObject all = data.object(kOrder);
    all.insert(viewer, order);
    data.setValue(kOrder, all);
    return DemoReply::ok({{"message", "Album created"}});
}

// The owner's delete of an album's cover image ("full_cover") or cover video
// ("video_artwork").
ScriptedReply deleteAlbumCover(const QString &viewer, const RecordedRequest &r, const QString &prefix, bool video)
{
    LibraryCatalogue &c = *demoLibraryCatalogue();
    const qint64 id = r.path.mid(prefix.size()).toLongLong();
    if (!c.albums.contains(id))
        return DemoReply::fail(QStringLiteral("Album not found."), 404);
    if (c.albums.value(id).value("artistKeyword").toString() != viewer)
        return DemoReply::fail(QStringLiteral("That album is not yours."), 403);
    const QString key = video ? QStringLiteral("video_artwork") : QStringLiteral("full_cover");
    if (c.albums.value(id).value(key).toString().isEmpty())
        return DemoReply::fail(video ? QStringLiteral("The album has no cover video.") : QStringLiteral("The album has no cover image."), 404);
    // The value is emptied and the key stays. musicReply and the check above both treat an empty
    // string as no cover.
    c.albums[id].insert(key, QString());
    return DemoReply::ok({{"message", video ? "Cover video deleted" : "Cover image deleted"}});
}

ScriptedReply report(DemoData &data, const QString &viewer, const RecordedRequest &r)
{
    static const QStringList types{"copyright", "inappropriate", "spam", "other"};
    const QString type = r.field("report_type");
    // The form gives a profile id, but the report is stored by keyword. Accounts are looked up
    // first, and the catalogue is searched only while target is still empty.
    const qint64 id = r.field("reported_profile_id").toLongLong();
    // A user's profile, or an artist of the catalogue.
    QString target;
    if (const std::optional<QJsonObject> user = data.userByProfileId(id))
        target = keywordOf(*user);
    const QHash<QString, QJsonObject> &artists = demoLibraryCatalogue()->profiles;
    for (auto it = artists.begin(); target.isEmpty() && it != artists.end(); ++it) {
        if (it.value().value("id").toInteger() == id)
            target = it.key();
    }
    if (!types.contains(type) || target.isEmpty())
        return DemoReply::fail(QStringLiteral("Invalid report."));
    if (target == viewer)
        return DemoReply::fail(QStringLiteral("You cannot report your own profile."));
    // The other types speak for themselves; "other" needs a text that is more than blanks.
    if (type == QLatin1String("other") && r.field("report_text").trimmed().isEmpty())
        return DemoReply::fail(QStringLiteral("Please describe the problem."));
    QJsonArray reports = data.array(kReports);
    reports.append(QJsonObject{{"by", viewer}, {"profile", target}, {"type", type}, {"text", r.field("report_text")}});
    data.setValue(kReports, reports);
    return DemoReply::ok({{"message", "Thank you, we will review this profile"}});
}

void registerProfilePageRoutes(FakePlatform &platform, DemoData &data)
{
    // Adapts a handler that wants the viewer's keyword to withBearerUser, which passes the whole
    // user object. fn is captured by value because the wrapper outlives this call, while data is
    // held by reference and must live as long as the platform's routes.
    auto byViewer = [&data](auto fn) {
        return withBearerUser(data, [fn](const QJsonObject &user, const RecordedRequest &r) { return fn(keywordOf(user), r); });
    };
    // The slug is used as the profile keyword. The answer is relative to the viewer, so owners are
    // told false about their own private page, and an unknown slug gives false as well.
    platform.on("GET", "/api/v1/accounts/user-by-slug", byViewer([&data](const QString &viewer, const RecordedRequest &r) {
                    const QString slug = r.queryValue("slug");
                    return DemoReply::ok({{"profile_is_private", isPrivateTo(data, slug, viewer)}});
                }));
    platform.on("GET", "/api/v1/profile/profile-about-details",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return aboutDetails(data, viewer, r); }));
    platform.on("GET", "/api/v1/profile/profile-music", byViewer([&data](const QString &viewer, const RecordedRequest &r) {
                    const QString keyword = r.queryValue("keyword");
                    if (isPrivateTo(data, keyword, viewer))
                        return DemoReply::fail(QStringLiteral("This profile is private."), 403);
                    return ScriptedReply::json(musicReply(data, keyword, viewer));
                }));
    // The viewer is passed as the profile too, so this route needs no privacy check. The two lists
    // of collaborations are always empty here.
    platform.on("GET", "/api/v1/dashboard/music/user-music", byViewer([&data](const QString &viewer, const RecordedRequest &) {
                    QJsonObject reply = musicReply(data, viewer, viewer);
                    reply.insert("accepted_collabos", QJsonArray{});
                    reply.insert("pending_collabos", QJsonArray{});
                    return ScriptedReply::json(reply);
                }));
    platform.on("POST", "/api/v1/dashboard/music/reorder-songs",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return reorder(data, viewer, r); }));
    platform.on("POST", "/api/v1/dashboard/profile/profile",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) { return updateProfile(data, user, r); }));
    platform.on("GET", "/api/v1/profile/profile-gallery",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return galleryPage(data, viewer, r); }));
    // The trailing slash matters: these prefixes take an id after it, while the upload route is
    // the same path without the slash and is matched exactly. The handlers capture the prefix by
    // value, as they run after this function has returned.
    const QString photoPrefix = QStringLiteral("/api/v1/dashboard/profile/gallery-photo/");
    const QString videoPrefix = QStringLiteral("/api/v1/dashboard/profile/gallery-video/");
    platform.onPrefix("DELETE", photoPrefix, byViewer([&data, photoPrefix](const QString &viewer, const RecordedRequest &r) {
                          return changeItem(data, viewer, r, QStringLiteral("photos"), photoPrefix, true);
                      }));
    platform.onPrefix("DELETE", videoPrefix, byViewer([&data, videoPrefix](const QString &viewer, const RecordedRequest &r) {
                          return changeItem(data, viewer, r, QStringLiteral("videos"), videoPrefix, true);
                      }));
    // Retitling exists only for videos, so there is no matching POST for a photo id.
    platform.onPrefix("POST", videoPrefix, byViewer([&data, videoPrefix](const QString &viewer, const RecordedRequest &r) {
                          return changeItem(data, viewer, r, QStringLiteral("videos"), videoPrefix, false);
                      }));
    platform.on("POST", "/api/v1/dashboard/profile/set-gallery-photo-as-profile-picture",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return setPicture(data, viewer, r); }));
    platform.on("POST", "/api/v1/dashboard/profile/gallery-photo",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return addGalleryPhoto(data, viewer, r); }));
    platform.on("GET", "/api/v1/profile/profile-visuals",
                byViewer([&data](const QString &viewer, const RecordedRequest &) { return ownVisuals(data, viewer); }));
    platform.on("POST", "/api/v1/dashboard/profile/upload-temp-banner",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return uploadBanner(data, viewer, r, true); }));
    platform.on("POST", "/api/v1/dashboard/profile/upload-banner",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return uploadBanner(data, viewer, r, false); }));
    platform.on("DELETE", "/api/v1/dashboard/profile/temp-banner-texture",
                byViewer([&data](const QString &viewer, const RecordedRequest &) { return deleteBanner(data, viewer, true); }));
    platform.on("DELETE", "/api/v1/dashboard/profile/banner-texture",
                byViewer([&data](const QString &viewer, const RecordedRequest &) { return deleteBanner(data, viewer, false); }));
    platform.onPrefix("GET", kUploadedMedia, [&data](const RecordedRequest &r) {
        const QString name = r.path.mid(kUploadedMedia.size());
        // The number before the first dot is the key: "12.jpg" looks up "12". The extension is not
        // compared with the stored type.
        const QJsonObject upload = data.object(kUploads).value(name.section(QLatin1Char('.'), 0, 0)).toObject();
        if (upload.isEmpty())
            return DemoReply::fail(QStringLiteral("Not found."), 404);
        ScriptedReply reply;
        reply.status = 200;
        reply.body = QByteArray::fromBase64(upload.value("type").isString() ? upload.value("bytes").toString().toLatin1() : QByteArray());
        reply.contentType = upload.value("type").toString().toLatin1();
        return reply;
    });
    platform.on("GET", "/api/v1/profile/profile-activity-feed",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return activityFeed(data, viewer, r); }));
    platform.on("GET", "/api/v1/profile/profile-nft-drops",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return profileDrops(data, viewer, r); }));
    platform.on("POST", "/api/v1/profile/post-status-update",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) { return postStatus(data, user, r); }));
    const QString songPrefix = QStringLiteral("/api/v1/dashboard/music/song/");
    const QString albumPrefix = QStringLiteral("/api/v1/dashboard/music/album/");
    platform.onPrefix("POST", songPrefix, byViewer([songPrefix](const QString &viewer, const RecordedRequest &r) {
                          return renameSong(viewer, r, songPrefix);
                      }));
    // Registers the same handler for both kinds of cover. The flag and the prefix are captured by
    // value, because each pass of the loop has its own.
    for (const bool video : {false, true}) {
        const QString coverPrefix = video ? QStringLiteral("/api/v1/dashboard/music/album-cover-video/")
                                          : QStringLiteral("/api/v1/dashboard/music/album-cover-image/");
        platform.onPrefix("DELETE", coverPrefix, byViewer([coverPrefix, video](const QString &viewer, const RecordedRequest &r) {
                              return deleteAlbumCover(viewer, r, coverPrefix, video);
                          }));
    }
    platform.on("POST", "/api/v1/dashboard/music/album",
                byViewer([&data](const QString &viewer, const RecordedRequest &) { return createAlbum(data, viewer); }));
    platform.onPrefix("POST", albumPrefix, byViewer([albumPrefix](const QString &viewer, const RecordedRequest &r) {
                          return editAlbum(viewer, r, albumPrefix);
                      }));
    platform.on("POST", "/api/v1/profile-report",
                byViewer([&data](const QString &viewer, const RecordedRequest &r) { return report(data, viewer, r); }));
    platform.onPrefix("GET", kGalleryMedia, [](const RecordedRequest &r) {
        // Limits the keyword to 60 lower-case letters, digits and hyphens, and the number to four
        // digits, so toInt cannot overflow. The picture is drawn from these two alone, and the
        // same path gives the same shape and number each time.
        static const QRegularExpression name(QStringLiteral("^/media/gallery/([a-z0-9-]{1,60})/([0-9]{1,4})\\.png$"));
        const QRegularExpressionMatch m = name.match(r.path);
        if (!m.hasMatch())
            return DemoReply::fail(QStringLiteral("Not found."), 404);
        ScriptedReply reply;
        reply.status = 200;
        reply.body = photoPng(m.captured(1), m.captured(2).toInt());
        reply.contentType = "image/png";
        return reply;
    });
}

// Nothing in this code refers to this object by name. Constructing it is what hands the register
// function to DemoRouteArea, so it has to stay.
const DemoRouteArea profilePagesArea("profile_pages", registerProfilePageRoutes);

} // namespace

// Files a new song both in the catalogue's album, if there is one, and in the owner's stored
// order. An album id that is not a number, is unknown or belongs to another artist is no error:
// the song becomes a single.
void demoAddUploadedSong(DemoData &data, const QString &keyword, qint64 songId, const QString &albumId)
{
    LibraryCatalogue &c = *demoLibraryCatalogue();
    bool albumOk = false;
    const qint64 album = albumId.toLongLong(&albumOk);
    // Must be settled before c.albums[album] is used, which would otherwise create an entry for an
    // unknown album.
    const bool toAlbum = albumOk && c.albums.contains(album) && c.albums.value(album).value("artistKeyword").toString() == keyword;
    if (toAlbum) {
        QJsonArray ids = c.albums.value(album).value("song_ids").toArray();
        ids.append(songId);
        c.albums[album].insert(QStringLiteral("song_ids"), ids);
    }
    // The order made once per profile: the song goes into it where it belongs.
    QJsonObject order = orderOf(data, keyword);
    QJsonArray singles = order.value("singles").toArray();
    QJsonObject albums = order.value("albums").toObject();
    // Needed because orderOf may have built the order just now, from a catalogue that already has
    // the song. Adding it without this test would list it twice.
    const auto holds = [songId](const QJsonArray &ids) {
        return std::any_of(ids.begin(), ids.end(), [songId](const QJsonValue &v) { return v.toInteger() == songId; });
    };
    // A song that goes into an album must not remain among the singles. Going backwards keeps the
    // indices still to be visited valid after a removeAt.
    for (qsizetype i = singles.size() - 1; i >= 0; --i) {
        if (toAlbum && singles.at(i).toInteger() == songId)
            singles.removeAt(i);
    }
    if (toAlbum) {
        QJsonArray ids = albums.value(QString::number(album)).toArray();
        if (!holds(ids))
            ids.append(songId);
        albums.insert(QString::number(album), ids);
    } else if (!holds(singles)) {
        // A new single goes to the front, unlike a song in an album, which is added at the end.
        singles.prepend(songId);
    }
    order.insert("singles", singles);
    order.insert("albums", albums);
    QJsonObject all = data.object(kOrder);
    all.insert(keyword, order);
    data.setValue(kOrder, all);
}

// What the profile map of a keyword carries from its page.
QJsonObject demoProfilePageExtras(DemoData &data, const QString &keyword, const QString &viewer)
{
    const QJsonObject page = pageOf(data, keyword);
    // galleryOf is used instead of the page's counts, so uploads and deletes are reflected. The
    // first call for a profile also creates its gallery.
    const int photos = galleryOf(data, keyword).value("photos").toArray().size();
    const int videos = galleryOf(data, keyword).value("videos").toArray().size();
    QJsonObject extras{{"review_count", page.value("review_count").toInt()},
                       {"profileurl", QStringLiteral("/@") + keyword},
                       {"gallery_tab", photos + videos > 0 || keyword == viewer},
                       {"featured", page.value("featured").toBool()}};
    // Banner and image are added only when they are paths. A null from either function leaves the
    // key out, as do a missing name and city, while genres and instruments are always there, empty
    // if unset.
    if (const QJsonValue banner = bannerOf(page, keyword); banner.isString())
        extras.insert("banner", banner);
    if (const QJsonValue image = pictureOf(data, page, keyword); image.isString())
        extras.insert("image", image);
    if (page.contains("name"))
        extras.insert("name", page.value("name"));
    if (page.contains("city"))
        extras.insert("city", page.value("city"));
    extras.insert("genres", page.value("genres").toString());
    extras.insert("instruments", page.value("instruments").toString());
    // Relative to the viewer, so it is false for the owner. The other extras are filled in
    // regardless of this flag, which leaves acting on it to the caller.
    extras.insert("private", isPrivateTo(data, keyword, viewer));
    return extras;
}
