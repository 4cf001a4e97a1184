/*
 * Answers the requests behind minting a drop: an upload gets a content id, a video gets a
 * thumbnail address, a song list is handed out, and a posted form becomes a drop with its tiers.
 * Thumbnail making and drop creation share one JSON state, which each reads whole, changes and
 * writes back through the DropCatalogue. A video's thumbnail has to be made before the drop is
 * posted, since createDrop looks the picture up once and keeps the result in the tier. A form that
 * fails a check is answered before anything is written, so it leaves the state as it was.
 */
#include "support/minting_routes.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Takes the body by value, so the flag goes into its own copy and replaces a "success" the caller
// may have set.
ScriptedReply mintOk(QJsonObject body)
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

ScriptedReply mintFail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

// A 401 carrying "detail" and "code" instead of the "success" and "message" pair of mintFail.
ScriptedReply unauthorized()
{
    return ScriptedReply::json(
        QJsonObject{{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}}, 401);
}

// Every run of characters outside a-z and 0-9 becomes one hyphen, and hyphens at the ends go:
// "Night Drive!" becomes "night-drive-" and then "night-drive". A name with no such letter or
// digit would end up empty, so it gets "drop".
QString slugOf(const QString &name)
{
    QString slug = name.toLower();
    slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    slug.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    return slug.isEmpty() ? QStringLiteral("drop") : slug;
}

// The highest number under `key`, but never less than `floor`. With floor 9000 an empty list gives
// 9000 and a list holding 5 and 9003 gives 9003, so callers add 1 for a free id. An entry without
// the key counts as 0.
qint64 largest(const QJsonArray &list, const char *key, qint64 floor)
{
    qint64 top = floor;
    for (const QJsonValue &v : list)
        top = std::max(top, v.toObject().value(QLatin1String(key)).toInteger());
    return top;
}

// Holds an object from a video's address without its query to the address of its thumbnail.
// makeThumbnail fills it; createDrop and the picture route read it.
const QString kThumbnailsKey = QStringLiteral("video_thumbnails");

// The object a storage address names, without its query: "<video>?v" is the
// video's own address with the client's mark of a thumbnail made.
QString withoutQuery(const QString &address)
{
    QUrl url(address);
    // A null string removes the query together with its question mark; an empty but non-null one
    // would leave a lone "?" and the keys would no longer match.
    url.setQuery(QString());
    return url.toString();
}

bool isVideoAddress(const QString &address)
{
    static const QStringList kinds{QStringLiteral(".mp4"), QStringLiteral(".mov"), QStringLiteral(".webm"),
                                   QStringLiteral(".m4v")};
    // Only the path is compared, in lower case, so "/clip.MP4?v" still counts as a video.
    const QString path = QUrl(address).path().toLower();
    for (const QString &kind : kinds)
        if (path.endsWith(kind))
            return true;
    return false;
}

// What the service makes of a video: a 16:9 picture in colours drawn from
// its address, so two videos get two pictures.
QByteArray thumbnailPicture(const QString &name)
{
    // The name passed in is the picture's file name, itself a hash of the video's address. The
    // picture can therefore be drawn again on each request with the same result, and no image has
    // to be stored.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    // Scales the first digest byte from 0..255 to a hue of 0..359, the range fromHsv takes: 128
    // gives 180. The cast to quint8 matters because a plain char may be negative.
    const int hue = int(quint8(digest.at(0))) * 359 / 255;
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 320, 180);
    fill.setColorAt(0, QColor::fromHsv(hue, 200, 230));
    // The second hue lies a third of the colour circle further on and wraps round: 300 becomes 60.
    fill.setColorAt(1, QColor::fromHsv((hue + 120) % 360, 220, 120));
    painter.fillRect(image.rect(), fill);
    painter.setBrush(QColor(255, 255, 255, 210));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF{QPointF(140, 60), QPointF(140, 120), QPointF(192, 90)});
    painter.end();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return png;
}

ScriptedReply makeThumbnail(const DropCatalogue &catalogue, const QString &origin, const RecordedRequest &r)
{
    const QString video = r.field(QStringLiteral("s3_url")).trimmed();
    if (video.isEmpty())
        return mintFail(QStringLiteral("s3_url is required."));
    const QUrl address(video);
    // A relative address such as "clips/a.mp4" is valid to QUrl but has no scheme, so the scheme
    // is checked as well.
    if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        return mintFail(QStringLiteral("s3_url is not a storage address."));
    if (!isVideoAddress(video))
        return mintFail(QStringLiteral("Thumbnails are made for videos only."));
    const QString key = withoutQuery(video);
    // The name depends only on the address without its query, so asking again for the same video
    // replaces its entry with the same file name instead of adding another.
    const QString file = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24))
        + QStringLiteral(".png");
    const QString thumbnail = origin + MintingRoutes::kVideoThumbnailFiles + file;
    QJsonObject state = catalogue.read();
    QJsonObject made = state.value(kThumbnailsKey).toObject();
    made.insert(key, thumbnail);
    state.insert(kThumbnailsKey, made);
    catalogue.write(state);
    return mintOk({{"thumbnail_url", thumbnail}});
}

ScriptedReply createDrop(const DropCatalogue &catalogue, const RecordedRequest &r)
{
    const std::optional<QJsonObject> viewer = catalogue.viewer(r);
    if (!viewer)
        return unauthorized();
    const QString name = r.field(QStringLiteral("drop_name")).trimmed();
    // ISO text is read with or without milliseconds, and text without an offset counts as local
    // time. Missing or unreadable text gives an invalid date, which is refused below.
    const QDateTime from = QDateTime::fromString(r.field(QStringLiteral("drop_available_from")), Qt::ISODateWithMs);
    const QDateTime to = QDateTime::fromString(r.field(QStringLiteral("drop_available_to")), Qt::ISODateWithMs);
    QStringList dropErrors;
    if (name.isEmpty())
        dropErrors << QStringLiteral("Drop name is required.");
    if (!from.isValid() || !to.isValid())
        dropErrors << QStringLiteral("Drop dates are required.");
    else if (to <= from)
        dropErrors << QStringLiteral("The drop must end after it starts.");
    // A missing or non-numeric count leaves countOk false. The tier loops below rely on a count of
    // at least 1.
    bool countOk = false;
    const int count = r.field(QStringLiteral("form-TOTAL_FORMS")).toInt(&countOk);
    if (!countOk || count < 1)
        dropErrors << QStringLiteral("A drop needs at least one tier.");
    // Refusals of the form's content keep "success" true and are told apart by the "drop_errors"
    // or "nft_errors" key. Drop errors are answered first, so tiers are checked only once the
    // drop's own fields pass.
    if (!dropErrors.isEmpty())
        return ScriptedReply::json(QJsonObject{{"success", true}, {"drop_errors", dropErrors.join(QLatin1Char(' '))}});

    QJsonArray nftErrors;
    bool refused = false;
    for (int i = 0; i < count; ++i) {
        // Reads a field of tier i by its short key: for the first tier "nft_symbol" is the form
        // field "form-0-nft_symbol".
        const auto f = [&r, i](const char *key) { return r.field(QStringLiteral("form-%1-%2").arg(i).arg(QLatin1String(key))); };
        QJsonObject errors;
        if (f("nft_tier_name").trimmed().isEmpty())
            errors.insert(QStringLiteral("nft_tier_name"), QJsonArray{QStringLiteral("This field is required.")});
        if (f("nft_symbol").trimmed().isEmpty())
            errors.insert(QStringLiteral("nft_symbol"), QJsonArray{QStringLiteral("This field is required.")});
        bool supplyOk = false;
        const qint64 supply = f("nft_max_supply").toLongLong(&supplyOk);
        if (!supplyOk || supply < 1)
            errors.insert(QStringLiteral("nft_max_supply"), QJsonArray{QStringLiteral("Enter a whole number of at least 1.")});
        else if (supply > 10000)
            errors.insert(QStringLiteral("nft_max_supply"), QJsonArray{QStringLiteral("A tier holds at most 10000 editions.")});
        // Text that is not a JSON array parses to an empty one, so broken input gets the same
        // error as no visuals.
        const QJsonArray visuals = QJsonDocument::fromJson(f("nft_visuals").toUtf8()).array();
        if (visuals.isEmpty())
            errors.insert(QStringLiteral("nft_visuals"), QJsonArray{QStringLiteral("Add at least one visual.")});
        refused = refused || !errors.isEmpty();
        // Tiers without errors add an empty object too, so the position in the list stays the
        // tier's index in the form. That is why `refused` is tracked apart from the list's size.
        nftErrors.append(errors);
    }
    if (refused)
        return ScriptedReply::json(QJsonObject{{"success", true}, {"nft_errors", nftErrors}});

    QJsonObject state = catalogue.read();
    const QJsonObject thumbnails = state.value(kThumbnailsKey).toObject();
    QJsonArray drops = state.value(QStringLiteral("drops")).toArray();
    QJsonArray tiers = state.value(QStringLiteral("drop_tiers")).toArray();
    const QString creator = viewer->value(QStringLiteral("keyword")).toString();
    QString slug = slugOf(name);
    // A slug has to be unique per creator only, as the drop's address holds the creator's keyword
    // too. A second "Night Drive" by the same creator becomes "night-drive-2", a third
    // "night-drive-3".
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const QJsonValue &d : drops)
            taken = taken || (d.toObject().value("slug").toString() == slug && d.toObject().value("creator_keyword").toString() == creator);
        if (!taken)
            break;
        slug = slugOf(name) + QLatin1Char('-') + QString::number(n);
    }
    const qint64 dropId = largest(drops, "drop_id", 9000) + 1;
    QString cover;
    for (int i = 0; i < count; ++i) {
        const auto f = [&r, i](const char *key) { return r.field(QStringLiteral("form-%1-%2").arg(i).arg(QLatin1String(key))); };
        // Worked out anew for each tier from the list that already holds the ones appended before,
        // so the ids do not repeat. With no tiers stored, the first gets 9101 and the token
        // "0.0.17101", the next 9102.
        const qint64 tierId = largest(tiers, "id", 9100) + 1;
        const QString token = QStringLiteral("0.0.%1").arg(8000 + tierId);
        const QString type = f("nft_type");
        QJsonArray visuals;
        for (const QJsonValue &v : QJsonDocument::fromJson(f("nft_visuals").toUtf8()).array()) {
            const QJsonObject visual = v.toObject();
            // "?v": the client had the thumbnail service make a picture.
            const QString url = visual.value("url").toString();
            // The mark is stripped before the lookup because makeThumbnail stores its keys without
            // a query. A video whose thumbnail was never made, or an address without the mark,
            // gets a null thumbnail.
            const QJsonValue thumbnail = url.endsWith(QLatin1String("?v")) ? thumbnails.value(withoutQuery(url)) : QJsonValue();
            visuals.append(QJsonObject{{"visual_url", url},
                                       {"thumbnail_url", thumbnail.isString() ? thumbnail : QJsonValue(QJsonValue::Null)}});
            // The first visual serves as cover until one marked default replaces it. The cover is
            // shared by all tiers, so with several defaults the last one wins.
            if (cover.isEmpty() || visual.value("is_default").toBool())
                cover = visual.value("url").toString();
        }
        // The songs and perks as the platform hands them out: a song entry
        // holds the song's listing; a perk shows no content until it is earned.
        QJsonArray songs;
        for (const QJsonValue &v : QJsonDocument::fromJson(f("nft_songs").toUtf8()).array()) {
            const QJsonValue title = v.toObject().value("name");
            const QJsonValue path = v.toObject().value("url");
            songs.append(QJsonObject{
                {"song", QJsonObject{{"title", title}, {"path", path},
                                     {"entity", QJsonObject{{"type", "song"}, {"title", title}, {"path", path}}}}},
                {"song_metadata_url", ""}});
        }
        QJsonArray perks;
        // Perks are numbered from 0 and reading stops at the first missing name field, so the
        // numbers must have no gap: with 0, 1 and 3 sent, only two are kept. An empty name that
        // was sent still counts.
        for (int j = 0;; ++j) {
            const QString key = QStringLiteral("form-%1-unlockable-%2-name").arg(i).arg(j);
            if (!r.hasField(key))
                break;
            perks.append(QJsonObject{{"name", r.field(key)},
                                     {"description", r.field(QStringLiteral("form-%1-unlockable-%2-description").arg(i).arg(j))},
                                     {"required_nfts", QJsonArray()}});
        }
        // An auction is priced by its reserve. Text that is not a number gives 0.
        const double price = (type == QLatin1String("AUCTION") ? f("auction_reserve_price") : f("nft_price")).toDouble();
        QJsonObject tier{{"id", tierId},
                         {"drop_id", dropId},
                         {"title", f("nft_name")},
                         {"tier_name", f("nft_tier_name")},
                         {"token_id", token},
                         {"token_url", QStringLiteral("https://hashscan.io/mainnet/token/") + token},
                         {"tier_color", f("nft_tier_color")},
                         {"drop_sale_type", type},
                         {"has_auction", type == QLatin1String("AUCTION")},
                         {"max_supply", f("nft_max_supply").toLongLong()},
                         {"stock_left", f("nft_max_supply").toLongLong()},
                         {"price_plim", price},
                         {"has_event", f("nft_has_event") == QLatin1String("true")},
                         {"collectible_url", QStringLiteral("/nft/view/") + token},
                         {"visuals", visuals},
                         {"songs", songs},
                         {"unlockables", perks}};
        // The dollar keys are present only on tiers priced in dollars; others lack them
        // altogether.
        if (f("nft_usd_based") == QLatin1String("true")) {
            tier.insert(QStringLiteral("usd_based"), true);
            tier.insert(QStringLiteral("usd_price"), f("nft_price_usd").toDouble());
        }
        // Must happen inside the loop, since the next tier's id is counted from this list.
        tiers.append(tier);
    }
    drops.append(QJsonObject{{"drop_id", dropId},
                             {"slug", slug},
                             {"creator_keyword", creator},
                             {"name", name},
                             {"description", r.field(QStringLiteral("drop_description"))},
                             {"default_image", cover},
                             {"drop_url", QStringLiteral("/nft/drop/%1/%2").arg(creator, slug)},
                             {"is_private", r.field(QStringLiteral("drop_is_private")) == QLatin1String("true")},
                             {"access_password", r.field(QStringLiteral("drop_password"))},
                             // The moments entered, not hours from now: the drop
                             // routes count hours from their own start.
                             {"starts_at", from.toUTC().toString(Qt::ISODateWithMs)},
                             {"ends_at", to.toUTC().toString(Qt::ISODateWithMs)},
                             {"has_active_sales", true},
                             {"mint_processed", false},
                             {"mint_ready_after_reads", 2}});
    state.insert(QStringLiteral("drops"), drops);
    state.insert(QStringLiteral("drop_tiers"), tiers);
    catalogue.write(state);
    // Callers need the slug from this reply, as it may carry a number that the name alone does not
    // show.
    return mintOk({{"message", QStringLiteral("Drop created")}, {"drop_slug", slug}, {"creator_profile_keyword", creator}});
}

} // namespace

namespace MintingRoutes {

// Each handler keeps its own copy of `catalogue`, but the thumbnail route holds `platform` by
// reference to ask for its origin on each request.
void installAll(FakePlatform &platform, DropCatalogue catalogue, std::function<QJsonArray(const QString &)> songsOf)
{
    platform.on("POST", kCreateDrop, [catalogue](const RecordedRequest &r) { return createDrop(catalogue, r); });

    // An outside service: no token asked for.
    platform.on("POST", kVideoThumbnails, [catalogue, &platform](const RecordedRequest &r) {
        return makeThumbnail(catalogue, platform.origin(), r);
    });
    // Only the pictures the service made.
    platform.onPrefix("GET", kVideoThumbnailFiles, [catalogue](const RecordedRequest &r) {
        const QString name = r.path.mid(kVideoThumbnailFiles.size());
        const QJsonObject made = catalogue.read().value(kThumbnailsKey).toObject();
        // Compares only the end of the stored address, so the origin it was made under plays no
        // part in finding the picture.
        for (auto it = made.begin(); it != made.end(); ++it)
            if (it.value().toString().endsWith(kVideoThumbnailFiles + name))
                return ScriptedReply::text(thumbnailPicture(name), 200, "image/png");
        return ScriptedReply::json(QJsonObject{{"message", QStringLiteral("Not found")}}, 404);
    });

    platform.on("POST", kUploadToStorage, [catalogue](const RecordedRequest &r) {
        if (!catalogue.viewer(r))
            return unauthorized();
        const MultipartPart file = r.part(QStringLiteral("file"));
        // A file of zero bytes is refused just like a missing one.
        if (file.name.isEmpty() || file.data.isEmpty())
            return mintFail(QStringLiteral("No file was sent."));
        // A content id from the bytes, as content addressing gives.
        const QByteArray digest = QCryptographicHash::hash(file.data, QCryptographicHash::Sha256).toHex();
        // Equal bytes give an equal id of 56 characters, the prefix and 52 of the 64 hex digits.
        // The bytes themselves are not kept.
        return mintOk({{"cid", QStringLiteral("bafk") + QString::fromLatin1(digest.left(52))}});
    });

    platform.on("GET", kOnlineSongs, [catalogue, songsOf](const RecordedRequest &r) {
        if (!catalogue.viewer(r))
            return unauthorized();
        // When songsOf finds nothing the answer is still a success, with an empty list.
        return mintOk({{"songs", songsOf(r.queryValue(QStringLiteral("keyword")))}});
    });
}

} // namespace MintingRoutes
