#include "support/minting_routes.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

ScriptedReply mintOk(QJsonObject body)
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

ScriptedReply mintFail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

ScriptedReply unauthorized()
{
    return ScriptedReply::json(
        QJsonObject{{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}}, 401);
}

QString slugOf(const QString &name)
{
    QString slug = name.toLower();
    slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    slug.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    return slug.isEmpty() ? QStringLiteral("drop") : slug;
}

qint64 largest(const QJsonArray &list, const char *key, qint64 floor)
{
    qint64 top = floor;
    for (const QJsonValue &v : list)
        top = std::max(top, v.toObject().value(QLatin1String(key)).toInteger());
    return top;
}

double hoursFromNow(const QDateTime &moment)
{
    return double(QDateTime::currentDateTimeUtc().secsTo(moment)) / 3600.0;
}

ScriptedReply createDrop(const DropCatalogue &catalogue, const RecordedRequest &r)
{
    const std::optional<QJsonObject> viewer = catalogue.viewer(r);
    if (!viewer)
        return unauthorized();
    const QString name = r.field(QStringLiteral("drop_name")).trimmed();
    const QDateTime from = QDateTime::fromString(r.field(QStringLiteral("drop_available_from")), Qt::ISODateWithMs);
    const QDateTime to = QDateTime::fromString(r.field(QStringLiteral("drop_available_to")), Qt::ISODateWithMs);
    QStringList dropErrors;
    if (name.isEmpty())
        dropErrors << QStringLiteral("Drop name is required.");
    if (!from.isValid() || !to.isValid())
        dropErrors << QStringLiteral("Drop dates are required.");
    else if (to <= from)
        dropErrors << QStringLiteral("The drop must end after it starts.");
    bool countOk = false;
    const int count = r.field(QStringLiteral("form-TOTAL_FORMS")).toInt(&countOk);
    if (!countOk || count < 1)
        dropErrors << QStringLiteral("A drop needs at least one tier.");
    if (!dropErrors.isEmpty())
        return ScriptedReply::json(QJsonObject{{"success", true}, {"drop_errors", dropErrors.join(QLatin1Char(' '))}});

    QJsonArray nftErrors;
    bool refused = false;
    for (int i = 0; i < count; ++i) {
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
        const QJsonArray visuals = QJsonDocument::fromJson(f("nft_visuals").toUtf8()).array();
        if (visuals.isEmpty())
            errors.insert(QStringLiteral("nft_visuals"), QJsonArray{QStringLiteral("Add at least one visual.")});
        refused = refused || !errors.isEmpty();
        nftErrors.append(errors);
    }
    if (refused)
        return ScriptedReply::json(QJsonObject{{"success", true}, {"nft_errors", nftErrors}});

    QJsonObject state = catalogue.read();
    QJsonArray drops = state.value(QStringLiteral("drops")).toArray();
    QJsonArray tiers = state.value(QStringLiteral("drop_tiers")).toArray();
    const QString creator = viewer->value(QStringLiteral("keyword")).toString();
    QString slug = slugOf(name);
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
        const qint64 tierId = largest(tiers, "id", 9100) + 1;
        const QString token = QStringLiteral("0.0.%1").arg(8000 + tierId);
        const QString type = f("nft_type");
        QJsonArray visuals;
        for (const QJsonValue &v : QJsonDocument::fromJson(f("nft_visuals").toUtf8()).array()) {
            const QJsonObject visual = v.toObject();
            visuals.append(QJsonObject{{"visual_url", visual.value("url")}, {"thumbnail_url", QJsonValue::Null}});
            if (cover.isEmpty() || visual.value("is_default").toBool())
                cover = visual.value("url").toString();
        }
        QJsonArray songs;
        for (const QJsonValue &v : QJsonDocument::fromJson(f("nft_songs").toUtf8()).array())
            songs.append(QJsonObject{{"title", v.toObject().value("name")}, {"path", v.toObject().value("url")},
                                     {"is_locked", v.toObject().value("lock")}});
        QJsonArray perks;
        for (int j = 0;; ++j) {
            const QString key = QStringLiteral("form-%1-unlockable-%2-name").arg(i).arg(j);
            if (!r.hasField(key))
                break;
            perks.append(QJsonObject{{"name", r.field(key)},
                                     {"description", r.field(QStringLiteral("form-%1-unlockable-%2-description").arg(i).arg(j))},
                                     {"is_locked", true}});
        }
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
        if (f("nft_usd_based") == QLatin1String("true")) {
            tier.insert(QStringLiteral("usd_based"), true);
            tier.insert(QStringLiteral("usd_price"), f("nft_price_usd").toDouble());
        }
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
                             {"starts_in_hours", hoursFromNow(from)},
                             {"ends_in_hours", hoursFromNow(to)},
                             {"has_active_sales", true},
                             {"mint_processed", false},
                             {"mint_ready_after_reads", 2}});
    state.insert(QStringLiteral("drops"), drops);
    state.insert(QStringLiteral("drop_tiers"), tiers);
    catalogue.write(state);
    return mintOk({{"message", QStringLiteral("Drop created")}, {"drop_slug", slug}, {"creator_profile_keyword", creator}});
}

} // namespace

namespace MintingRoutes {

void installAll(FakePlatform &platform, DropCatalogue catalogue, std::function<QJsonArray(const QString &)> songsOf)
{
    platform.on("POST", kCreateDrop, [catalogue](const RecordedRequest &r) { return createDrop(catalogue, r); });

    platform.on("POST", kUploadToStorage, [catalogue](const RecordedRequest &r) {
        if (!catalogue.viewer(r))
            return unauthorized();
        const MultipartPart file = r.part(QStringLiteral("file"));
        if (file.name.isEmpty() || file.data.isEmpty())
            return mintFail(QStringLiteral("No file was sent."));
        // A content id from the bytes, as content addressing gives.
        const QByteArray digest = QCryptographicHash::hash(file.data, QCryptographicHash::Sha256).toHex();
        return mintOk({{"cid", QStringLiteral("bafk") + QString::fromLatin1(digest.left(52))}});
    });

    platform.on("GET", kOnlineSongs, [catalogue, songsOf](const RecordedRequest &r) {
        if (!catalogue.viewer(r))
            return unauthorized();
        return mintOk({{"songs", songsOf(r.queryValue(QStringLiteral("keyword")))}});
    });
}

} // namespace MintingRoutes
