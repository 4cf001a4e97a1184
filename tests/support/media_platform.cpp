/*
 * Keeps a small media catalogue in memory as named JSON values and serves it on a fake platform. A
 * reset fills the values with fixed sample data; the shared media routes then read and write them
 * through callbacks, and a prefix route makes up the image and video files. The listing methods
 * call the same MediaRoutes code directly, so a test can get a listing without a request. The
 * callbacks point back to this object, so it must outlive the platform it is installed on.
 */
#include "support/media_platform.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>

namespace media_platform_detail {

// Text that is not valid JSON gives an empty array, without an error, so a slip in the sample data
// below shows up as an empty list.
QJsonArray parse(const char *json) { return QJsonDocument::fromJson(json).array(); }

// The "sub" of a bearer token, without checking its signature.
QString tokenSubject(const RecordedRequest &request)
{
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer "))
        return {};
    // Skips the seven characters of "Bearer " and splits the token into header, claims and
    // signature. Any other number of parts counts as no user.
    const QList<QByteArray> parts = authorization.mid(7).trimmed().split('.');
    if (parts.size() != 3)
        return {};
    // The claims are the middle part, in the URL form of Base64 without padding.
    const QJsonObject claims = QJsonDocument::fromJson(
        QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)).object();
    // The subject must be a JSON string: "11" is read, while the number 11 gives an empty string
    // and so no viewer.
    return claims.value(QLatin1String("sub")).toString();
}

} // namespace media_platform_detail

// Clears first, so values stored under other names go too. Routes already installed see the new
// data at once, because they read it on each request.
void MediaPlatform::reset()
{
    m_values.clear();
    // A token's subject is matched with user_id, while the other lists refer to people by keyword.
    m_values.insert(QStringLiteral("users"), media_platform_detail::parse(R"([
        {"user_id": 11, "profile_id": 301, "keyword": "lena-listener", "name": "Lena Listener",
         "account_type": "listener", "img_path": "/media/avatars/lena.png", "location": "Lisbon"},
        {"user_id": 12, "profile_id": 302, "keyword": "omar-artist", "name": "Omar Artist",
         "account_type": "artist", "img_path": "/media/avatars/omar.svg", "location": ""},
        {"user_id": 13, "profile_id": 303, "keyword": "rita-reviewer", "name": "Rita Reviewer",
         "account_type": "band", "img_path": ""}
    ])"));
    // Song 902 is the private one, and only 901 has a release_id.
    m_values.insert(QStringLiteral("songs"), media_platform_detail::parse(R"([
        {"id": 901, "title": "Morning Tide", "artistName": "Omar Artist", "artistKeyword": "omar-artist",
         "artwork": "/media/art/tide.png", "private": false, "release_id": 77, "vidovor7": false, "path": "media/tide.mp3"},
        {"id": 902, "title": "Quiet Hours", "artistName": "Omar Artist", "artistKeyword": "omar-artist",
         "artwork": "", "private": true, "release_id": null, "vidovor7": false, "path": "media/quiet.mp3"},
        {"id": 903, "title": "Paper Boats", "artistName": "Rita Reviewer", "artistKeyword": "rita-reviewer",
         "artwork": "", "private": false, "release_id": null, "vidovor7": true, "path": "media/boats.mp3"}
    ])"));
    // The album mixes the public song 901 with the private 902, both by the album's own artist.
    m_values.insert(QStringLiteral("albums"), media_platform_detail::parse(R"([
        {"id": 951, "title": "Tides", "artistKeyword": "omar-artist", "song_ids": [901, 902],
         "full_cover": "/media/art/tides.jpg"}
    ])"));
    // Two playlists belong to one listener, and the third to an artist who picked someone else's
    // song.
    m_values.insert(QStringLiteral("playlists"), media_platform_detail::parse(R"([
        {"id": 961, "keyword": "road-trip", "name": "Road trip", "owner_keyword": "lena-listener",
         "song_ids": [901, 903], "image": ""},
        {"id": 962, "keyword": "focus", "name": "Focus", "owner_keyword": "lena-listener", "song_ids": [901], "image": ""},
        {"id": 963, "keyword": "omars-picks", "name": "Omar's picks", "owner_keyword": "omar-artist",
         "song_ids": [903], "image": ""}
    ])"));
    m_values.insert(QStringLiteral("videos"), media_platform_detail::parse(R"([
        {"id": 971, "title": "Tide live", "artistKeyword": "omar-artist", "is_s3_video": true,
         "s3_video_url": "/media/video/tide.mp4"}
    ])"));
    // Drop 41 has a thumbnail beside its video; drop 42 has none, and is not live although its
    // sales are active.
    m_values.insert(QStringLiteral("drop_listings"), media_platform_detail::parse(R"([
        {"id": 41, "slug": "gold-tide", "name": "Gold Tide", "creator_profile_keyword": "omar-artist",
         "thumbnail": "/media/art/drop.png", "image": "/media/video/drop.mp4", "is_live": true, "has_active_sales": true},
        {"id": 42, "slug": "low-tide", "name": "Low Tide", "creator_profile_keyword": "omar-artist",
         "image": "/media/video/low-tide.mp4", "is_live": false, "has_active_sales": true}
    ])"));
    // The qid is read together with the model: 901 is a song id, and 302 is a profile_id, not a
    // user_id. The second review has stars but only blanks as its text.
    m_values.insert(QStringLiteral("reviews"), media_platform_detail::parse(R"([
        {"id": 1, "model": "song", "qid": 901, "reviewer_keyword": "rita-reviewer", "stars": 5,
         "review": "Lovely opening.", "date": "02 Mar 2025"},
        {"id": 2, "model": "profile", "qid": 302, "reviewer_keyword": "lena-listener", "stars": 4,
         "review": "   ", "date": "03 Mar 2025"}
    ])"));
    // Likes are an object, unlike the other values, which are arrays.
    m_values.insert(QStringLiteral("likes"), QJsonObject());
}

// Each call makes a new set of callbacks over the same stored values, so a write through one
// catalogue is seen through the others.
MediaCatalogue MediaPlatform::catalogue()
{
    MediaCatalogue c;
    c.read = [this](const QString &name) { return m_values.value(name); };
    c.write = [this](const QString &name, const QJsonValue &value) { m_values.insert(name, value); };
    c.viewer = [this](const RecordedRequest &request) -> std::optional<QJsonObject> {
        const QString subject = media_platform_detail::tokenSubject(request);
        for (const QJsonValue &user : list(QStringLiteral("users"))) {
            // Ids are compared as text: subject "11" finds the first sample user, and "011" finds
            // nobody.
            if (!subject.isEmpty() && QString::number(user.toObject().value(QLatin1String("user_id")).toInteger()) == subject)
                return user.toObject();
        }
        // A request without a readable token and one with an unknown subject are treated alike, as
        // not signed in.
        return std::nullopt;
    };
    return c;
}

namespace media_platform_detail {

// Draws a 4 by 4 image in one colour and encodes it in memory; the format is the name of a Qt
// image writer.
QByteArray picture(const char *format)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A short silent WAV: what the stored videos of the catalogue play.
QByteArray silence()
{
    // 800 frames at 8000 per second last a tenth of a second. Each frame is one 16-bit sample, so
    // the data takes 1600 bytes, and zero samples are silence.
    const int frames = 800;
    QByteArray pcm(frames * 2, '\0');
    // The explicit length matters, since these numbers contain zero bytes that would otherwise end
    // the text. The bytes are copied in the machine's own order, which is the order WAV needs on
    // little-endian hosts.
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 1600 of
    // data give 1636. The format fields say PCM, one channel, 8000 frames and 16000 bytes per
    // second, 2 bytes per frame and 16 bits per sample.
    return "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000)
           + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
}

// Chooses the body by the extension alone, in either case. The name is not looked up, so any path
// ending in ".png" gets the same picture.
ScriptedReply mediaFile(const RecordedRequest &request)
{
    const QString path = request.path.toLower();
    // The body is WAV data under a video type, so a player has to recognise it by its content.
    if (path.endsWith(QLatin1String(".mp4")))
        return ScriptedReply::text(silence(), 200, "video/mp4");
    if (path.endsWith(QLatin1String(".png")))
        return ScriptedReply::text(picture("PNG"), 200, "image/png");
    if (path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg")))
        return ScriptedReply::text(picture("JPG"), 200, "image/jpeg");
    if (path.endsWith(QLatin1String(".svg")))
        return ScriptedReply::text(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                                   R"(<rect width="8" height="8" fill="#369"/></svg>)",
                                   200, "image/svg+xml");
    // Other extensions end here, among them the ".mp3" of the sample songs.
    return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
}

} // namespace media_platform_detail

// The file route needs no catalogue and gives the same answer to every viewer.
void MediaPlatform::install(FakePlatform &platform)
{
    MediaRoutes::installAll(platform, catalogue());
    platform.onPrefix("GET", QStringLiteral("/media/"), &media_platform_detail::mediaFile);
}

// Adds reviews with predictable content, written in turn by two of the sample users. The target id
// is not checked against the catalogue.
void MediaPlatform::addReviews(const QString &model, qint64 id, int count)
{
    QJsonArray reviews = list(QStringLiteral("reviews"));
    // Numbering goes on above the highest id in use: after a reset the ids 1 and 2 are taken, so
    // the first new one is 3. An empty list starts at 1.
    qint64 next = 1;
    for (const QJsonValue &review : reviews)
        next = std::max(next, review.toObject().value(QLatin1String("id")).toInteger() + 1);
    for (int i = 0; i < count; ++i) {
        // Stars run from 1 to 5 and start again, and days run from 01 to 28. The first review (i =
        // 0) has 1 star and "01 Apr 2025"; the sixth has 1 star again and "06 Apr 2025".
        reviews.append(QJsonObject{
            {"id", next + i},
            {"model", model},
            {"qid", id},
            {"reviewer_keyword", i % 2 ? QStringLiteral("lena-listener") : QStringLiteral("rita-reviewer")},
            {"stars", 1 + i % 5},
            {"review", QStringLiteral("Review number %1").arg(i + 1)},
            {"date", QStringLiteral("%1 Apr 2025").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
        });
    }
    // The loop changed only a local copy, so the list must be stored back for the routes to see
    // the new reviews.
    setList(QStringLiteral("reviews"), reviews);
}

// Gives an empty object when MediaRoutes finds no listing, so a test should check for that before
// reading fields. The other listing methods below do the same.
QJsonObject MediaPlatform::song(qint64 id, const QString &viewer)
{
    return MediaRoutes::songListing(catalogue(), id, viewer).value_or(QJsonObject());
}
QJsonObject MediaPlatform::album(qint64 id, const QString &viewer)
{
    return MediaRoutes::albumListing(catalogue(), id, viewer).value_or(QJsonObject());
}
QJsonObject MediaPlatform::playlist(qint64 id, const QString &viewer)
{
    return MediaRoutes::playlistListing(catalogue(), id, viewer).value_or(QJsonObject());
}
QJsonObject MediaPlatform::profile(qint64 profileId, const QString &viewer)
{
    return MediaRoutes::profileListing(catalogue(), profileId, viewer).value_or(QJsonObject());
}
// Drops are looked up by slug, such as "gold-tide", and the listing does not depend on a viewer.
QJsonObject MediaPlatform::drop(const QString &slug)
{
    return MediaRoutes::dropListing(catalogue(), slug).value_or(QJsonObject());
}
QJsonObject MediaPlatform::video(qint64 id, const QString &viewer)
{
    return MediaRoutes::videoListing(catalogue(), id, viewer).value_or(QJsonObject());
}
