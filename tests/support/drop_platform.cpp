/*
 * Answers the drop, minting, wallet, KYC, price and media routes for the drop tests from one
 * in-memory block of state. reset() fills that state from the demo's drops.json plus fixed wallets
 * and KYC flags, and install() registers handlers that share it. A request passes from its bearer
 * token to a profile keyword, which then selects the user, wallet or KYC entry. The constructor
 * already calls reset(), so a test needs a further call only to drop changes made since.
 */
#include "support/drop_platform.h"
#include "support/minting_routes.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The keyword of the signed-in user, or nullopt for a request that counts as signed out. The token
// must have three dot-separated parts; the claims come from the middle one. Claims that don't
// parse become an empty object, so they end as signed out too, through the missing "sub".
std::optional<QString> dropViewerOf(const RecordedRequest &request)
{
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer "))
        return std::nullopt;
    const QList<QByteArray> parts = authorization.mid(7).trimmed().split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const QJsonObject claims = QJsonDocument::fromJson(
        QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)).object();
    // A token without "exp" doesn't expire here. One with it is still accepted during its last
    // second: with exp 1000 it passes at 1000 and is refused at 1001.
    if (claims.contains("exp") && claims.value("exp").toInteger() < QDateTime::currentSecsSinceEpoch())
        return std::nullopt;
    // keywordOf() returns an empty string for an unknown subject; it is turned into nullopt so
    // that callers have one signed-out case to test.
    const QString keyword = DropPlatform::keywordOf(claims.value("sub").toString().toLatin1());
    return keyword.isEmpty() ? std::nullopt : std::optional<QString>(keyword);
}

// Looks a user up in a fixed list that is parsed once, on first use. The keywords must match those
// of keywordOf() and the wallet and KYC tables in reset(), so a new user has to be added in all of
// them.
std::optional<QJsonObject> dropUserOf(const QString &keyword)
{
    static const QJsonArray users = QJsonDocument::fromJson(R"([
        {"keyword": "nova-lumen", "name": "Nova Lumen", "account_type": "artist", "img_path": "/media/drops/nova.svg"},
        {"keyword": "the-harbor-lights", "name": "The Harbor Lights", "account_type": "artist", "img_path": ""},
        {"keyword": "sam-rivers", "name": "Sam Rivers", "account_type": "listener", "img_path": ""},
        {"keyword": "ray-lowe", "name": "Ray Lowe", "account_type": "listener", "img_path": ""}
    ])").array();
    for (const QJsonValue &user : users) {
        if (user.toObject().value("keyword").toString() == keyword)
            return user.toObject();
    }
    return std::nullopt;
}

QJsonObject dropSeed()
{
    QFile file(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + QStringLiteral("/demo/data/drops.json"));
    // The tests can't run without the seed, so a missing file ends the process instead of leaving
    // an empty catalogue.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("drops.json of the demo data set is missing (ONDRIX_SOURCE_DIR)");
    QJsonObject seed = QJsonDocument::fromJson(file.readAll()).object();
    // The demo takes its listings from its market; the drop tests keep two of
    // their own: Sam's Silver #1 and Nova's Gold #2.
    if (!seed.contains(QStringLiteral("drop_listings"))) {
        // Added only when the file has no "drop_listings" key; a list in the file, even an empty
        // one, is kept as it is.
        seed.insert(QStringLiteral("drop_listings"), QJsonDocument::fromJson(R"([
            {"id": 1, "tier_id": 9102, "minted_id": 2, "price_plim": 3.75, "seller_keyword": "sam-rivers", "active": true},
            {"id": 2, "tier_id": 9101, "minted_id": 5, "price_plim": 20, "seller_keyword": "nova-lumen", "active": true}
        ])").array());
    }
    return seed;
}

} // namespace

DropPlatform::DropPlatform() : d(std::make_shared<Data>()) { reset(); }

QString DropPlatform::keywordOf(const QByteArray &sub)
{
    if (sub == kNova)
        return QStringLiteral("nova-lumen");
    if (sub == kHarbor)
        return QStringLiteral("the-harbor-lights");
    if (sub == kSam)
        return QStringLiteral("sam-rivers");
    if (sub == kRay)
        return QStringLiteral("ray-lowe");
    return QString();
}

// Changes the shared Data in place and does not replace it: handlers already installed hold the
// same pointer, so they see the fresh state without a new install().
void DropPlatform::reset()
{
    d->state = dropSeed();
    d->wallets = QJsonDocument::fromJson(R"({
        "nova-lumen": {"hedera_account_id": "0.0.4801", "plim_balance": 125075000000, "unpaid_tokens": 0},
        "the-harbor-lights": {"hedera_account_id": "0.0.4802", "plim_balance": 40000000000, "unpaid_tokens": 0},
        "sam-rivers": {"hedera_account_id": "0.0.4803", "plim_balance": 2500000000, "unpaid_tokens": 0},
        "ray-lowe": {"hedera_account_id": "0.0.4806", "plim_balance": 2000000, "unpaid_tokens": 0}
    })").object();
    d->kyc = QJsonObject{{"nova-lumen", true}, {"the-harbor-lights", true}, {"sam-rivers", false}, {"ray-lowe", true}};
    // With no shape set, replies go out unchanged, so one test's delays or failures don't carry
    // over to the next.
    d->shape = nullptr;
}

void DropPlatform::install(FakePlatform &platform)
{
    // The handlers capture this shared pointer and not `this`, so the state stays alive for as
    // long as the platform keeps them.
    std::shared_ptr<Data> data = d;
    DropCatalogue catalogue;
    // Reading hands out a copy. A change to it reaches later requests only when the whole object
    // is given back through write; the wallets work the same way.
    catalogue.read = [data] { return data->state; };
    catalogue.write = [data](const QJsonObject &value) { data->state = value; };
    catalogue.readWallets = [data] { return data->wallets; };
    catalogue.writeWallets = [data](const QJsonObject &value) { data->wallets = value; };
    catalogue.viewer = [](const RecordedRequest &request) -> std::optional<QJsonObject> {
        const std::optional<QString> keyword = dropViewerOf(request);
        // A valid token alone isn't enough: its keyword must also be in the user list.
        return keyword ? dropUserOf(*keyword) : std::nullopt;
    };
    catalogue.userByKeyword = dropUserOf;

    // Every route answers through the shape of the running test.
    catalogue.shape = [data](const RecordedRequest &request, ScriptedReply reply) {
        return data->shape ? data->shape(request, std::move(reply)) : reply;
    };
    DropRoutes::installAll(platform, catalogue);
    // Only Nova has songs to mint; other keywords get an empty list.
    MintingRoutes::installAll(platform, catalogue, [](const QString &keyword) {
        if (keyword != QLatin1String("nova-lumen"))
            return QJsonArray();
        return QJsonArray{QJsonObject{{"id", 501}, {"title", "Night Drive"}, {"path", "/media/songs/night-drive.flac"}},
                          QJsonObject{{"id", 502}, {"title", "Lumen"}, {"path", "/media/songs/lumen.flac"}}};
    });
    // Gives the routes registered below the same shaping as the catalogue's. The shape is looked
    // up at each request, so a test may set it after install(), and it also receives the 401
    // replies.
    const auto wrap = [data](FakePlatform::Handler handler) {
        return [data, handler](const RecordedRequest &request) {
            ScriptedReply reply = handler(request);
            return data->shape ? data->shape(request, reply) : reply;
        };
    };
    const auto signedIn = [](const RecordedRequest &request) { return dropViewerOf(request); };

    platform.on("GET", "/api/v1/wallet/plim-balance", wrap([data, signedIn](const RecordedRequest &r) {
        const std::optional<QString> viewer = signedIn(r);
        if (!viewer)
            return ScriptedReply::json(QJsonObject{{"code", "token_not_valid"}}, 401);
        // Read at request time, so a balance changed through writeWallets shows in the next reply.
        const QJsonObject wallet = data->wallets.value(*viewer).toObject();
        return ScriptedReply::json(QJsonObject{{"success", true},
                                               {"plim_balance", wallet.value("plim_balance")},
                                               {"unpaid_tokens", wallet.value("unpaid_tokens")}});
    }));
    platform.on("GET", "/api/v1/wallet/wallet", wrap([data, signedIn](const RecordedRequest &r) {
        const std::optional<QString> viewer = signedIn(r);
        if (!viewer)
            return ScriptedReply::json(QJsonObject{{"code", "token_not_valid"}}, 401);
        const QJsonObject wallet = data->wallets.value(*viewer).toObject();
        return ScriptedReply::json(QJsonObject{{"success", true},
                                               {"hedera_account_id", wallet.value("hedera_account_id")},
                                               {"assets", QJsonArray()}});
    }));
    platform.on("GET", "/api/v1/kyc", wrap([data, signedIn](const RecordedRequest &r) {
        const std::optional<QString> viewer = signedIn(r);
        if (!viewer)
            return ScriptedReply::json(QJsonObject{{"code", "token_not_valid"}}, 401);
        // A keyword without an entry reads as not approved, the same answer as Sam's false.
        return ScriptedReply::json(QJsonObject{{"success", true}, {"kyc_approved", data->kyc.value(*viewer).toBool()}});
    }));
    platform.on("GET", "/api/v1/trade-plim/price", wrap([](const RecordedRequest &) {
        return ScriptedReply::json(QJsonObject{{"plim_price", 0.0125}, {"plim_per_minute", 0.05}, {"hbar_price", 0.071}});
    }));
    platform.on("GET", "/api/v1/nft/nft-constants", wrap([](const RecordedRequest &) {
        return ScriptedReply::json(QJsonObject{
            {"saleTypes", QJsonObject{{"AUCTION", "Auction"}, {"FIXED_PRICE", "Fixed price"}, {"NOT_FOR_SALE", "Not for sale"}}},
            {"resellFeesDescription", "Each serial pays a listing fee."},
            {"resellDisclaimer", "Listing fees are not refunded."},
            {"relistAllNFTsDescription", "Relist every serial you hold at one price."}});
    }));
    // The drops' media: pictures by extension or content type, and a video without extension.
    platform.onPrefix("GET", QStringLiteral("/media/drops/"), wrap([](const RecordedRequest &r) {
        // The ending of the path decides: "/media/drops/intro-clip" gets 64 zero bytes labelled as
        // video, enough to test the content type but not to play. Other paths under the prefix,
        // whatever their extension, get the same 4 by 4 SVG.
        if (r.path.endsWith(QLatin1String("-clip")))
            return ScriptedReply::text(QByteArray(64, '\0'), 200, "video/mp4");
        return ScriptedReply::text("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>", 200, "image/svg+xml");
    }));
}
