/*
 * Provides a fake collectible market with seeded profiles, auctions, listings, bids, songs and
 * unlockables. reset() builds the market and the balances, catalogue() exposes them as callbacks,
 * and install() hands those to the shared market routes and adds photo and wallet routes of its
 * own. A request's user comes from the bearer token: its subject is mapped to a profile keyword,
 * which is the key to both profiles and balances. The routes read the members when a request
 * arrives, so a reset() after install() takes effect without installing again.
 */
#include "support/collectible_market_platform.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace collectible_market_platform_detail {

// Reads the sub claim from the middle one of the token's three dot-separated parts. A missing
// header, another scheme, a wrong number of parts or unreadable JSON all give an empty string,
// which keywordOf() maps to no user.
QString marketTokenSubject(const RecordedRequest &request)
{
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer "))
        return {};
    const QList<QByteArray> parts = authorization.mid(7).trimmed().split('.');
    if (parts.size() != 3)
        return {};
    // Token parts are base64url without padding, so both options are needed; the default alphabet
    // would misread "-" and "_".
    const QJsonObject claims = QJsonDocument::fromJson(
        QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)).object();
    return claims.value(QLatin1String("sub")).toString();
}

// Encodes a real image in memory, so a client that decodes the photo succeeds. The buffer writes
// straight into bytes, which therefore has to outlive it.
QByteArray marketPng()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The time is UTC, but the text carries no zone mark, so a reader has to know that. A negative
// argument gives a time in the past.
QString marketIsoIn(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace collectible_market_platform_detail

using namespace collectible_market_platform_detail;

// An unknown subject gives an empty keyword, which the callers treat as not signed in.
QString CollectibleMarketPlatform::keywordOf(const QByteArray &subject)
{
    if (subject == kNova)
        return QStringLiteral("nova-lumen");
    if (subject == kHarbor)
        return QStringLiteral("the-harbor-lights");
    if (subject == kSam)
        return QStringLiteral("sam-rivers");
    return {};
}

// Replaces the market and the balances as a whole, so nothing a test changed survives. Call it
// again for fresh auction end times, since those are computed from the moment it runs.
void CollectibleMarketPlatform::reset()
{
    // The rows vary in form, and readers must cope with that: bid timestamps come as a fraction,
    // as text and as a whole number, one photo is null, and one required item has a null url. Bids
    // 1 and 2 have the same amount, so amount alone does not order them; bid 3 is lower and marked
    // as failed.
    QJsonObject market = QJsonDocument::fromJson(R"({
  "profiles": {
    "nova-lumen": {"name": "Nova Lumen", "primary_photo": "media/nova.png", "hedera_account_id": "0.0.4801"},
    "the-harbor-lights": {"name": "The Harbor Lights", "primary_photo": "media/harbor.svg", "hedera_account_id": "0.0.4802"},
    "sam-rivers": {"name": "Sam Rivers", "primary_photo": null, "hedera_account_id": "0.0.4803"}
  },
  "bids": [
    {"id": 1, "auction": 8101, "bidder": "sam-rivers", "amount": 10000000, "timestamp": 1717400000.25, "status": "Higher bid received"},
    {"id": 2, "auction": 8101, "bidder": "nova-lumen", "amount": 10000000, "timestamp": "1717400100", "status": ""},
    {"id": 3, "auction": 8101, "bidder": "sam-rivers", "amount": 5000000, "timestamp": 1717400050, "status": "Failed"}
  ],
  "songs": {
    "0.0.7102": [
      {"song": {"entity": {"id": 9501, "type": "song", "title": "Night Tide"}}, "song_metadata_url": "https://ipfs.example/night-tide.json"},
      {"song": {"entity": {"id": 9502, "type": "song", "title": "Lantern Row"}}, "song_metadata_url": ""}
    ]
  },
  "unlockables": {
    "0.0.7102": [
      {"name": "Backstage pass", "description": "Meet the band after the show.", "locked_content": "Code HARBOR-2026",
       "owners": ["the-harbor-lights"],
       "required_nfts": [{"name": "Night Tide", "token_id": "0.0.7102", "url": "https://ondrix.example/nft/0.0.7102"},
                         {"name": "Lantern Row", "token_id": "0.0.7205", "url": "https://ondrix.example/nft/0.0.7205"},
                         {"name": "Old Pier", "token_id": "0.0.7300", "url": null}]},
      {"name": "Stems", "description": "The multitrack stems.", "locked_content": "https://files.example/stems.zip",
       "owners": ["nova-lumen"], "required_nfts": []}
    ]
  }
})").object();
    // Builds one auction row. The reserve arrives as text and is stored as a number, so "0.1"
    // becomes 0.1. The serial is added to the token id: serial 2 gives "0.0.7101/2".
    const auto auction = [](qint64 id, int serial, const char *reserve, const char *status, qint64 endsIn) {
        return QJsonObject{{"id", id},
                           {"nft", kAuctionTier},
                           {"token_id", QStringLiteral("0.0.7101/%1").arg(serial)},
                           {"token_url", QStringLiteral("https://hashscan.io/mainnet/token/0.0.7101/%1").arg(serial)},
                           {"reserve_price", QString::fromLatin1(reserve).toDouble()},
                           {"minimum_bid_increase", 0.2},
                           {"status", QString::fromLatin1(status)},
                           {"available_to", marketIsoIn(endsIn)},
                           {"creator", "the-harbor-lights"}};
    };
    // End times are relative, so the open auctions are still running whenever the tests start. The
    // first ends in 86400 + 3661 seconds, which is one day, one hour, one minute and one second;
    // the closed one ended an hour ago.
    market.insert("auctions", QJsonArray{auction(8101, 1, "0.1", "OPEN", 86400 + 3661),
                                         auction(8102, 2, "10", "OPEN", 7200),
                                         auction(8103, 3, "5", "CLOSED", -3600),
                                         auction(8104, 4, "1000", "OPEN", 7200)});
    // Price and expiry are passed as JSON values so that their type is kept.
    const auto listing = [](qint64 id, int serial, QJsonValue price, QJsonValue expiry, const char *seller) {
        return QJsonObject{{"id", id},
                           {"nft", kListingTier},
                           {"minted_nft", QStringLiteral("0.0.7102/%1").arg(serial)},
                           {"price", price},
                           {"available_to", expiry},
                           {"seller", QString::fromLatin1(seller)}};
    };
    // The price is a number in some rows and text in "1250", a default QJsonValue writes a null
    // expiry, and the last row has an empty seller.
    market.insert("listings", QJsonArray{listing(9101, 1, 12.5, "2026-12-31T23:00:00", "the-harbor-lights"),
                                         listing(9102, 2, "1250", QJsonValue(), "the-harbor-lights"),
                                         listing(9103, 3, 0.3, QJsonValue(), "sam-rivers"),
                                         listing(9104, 4, 20, QJsonValue(), "")});
    m_market = market;
    // Balances are kept outside m_market, so a write through the catalogue does not touch them.
    // The keys must match the profile keywords.
    m_balances = {{QStringLiteral("nova-lumen"), 50 * 100000000LL},
                  {QStringLiteral("the-harbor-lights"), 400 * 100000000LL},
                  {QStringLiteral("sam-rivers"), 30000000LL}};
}

// The callbacks that use the members capture this, so the platform object has to outlive the
// routes made from them. write replaces the whole market, so a caller must pass back all of what
// it read and not just the part it changed.
CollectibleMarketCatalogue CollectibleMarketPlatform::catalogue()
{
    CollectibleMarketCatalogue c;
    c.read = [this] { return m_market; };
    c.write = [this](const QJsonObject &market) { m_market = market; };
    c.viewer = [](const RecordedRequest &request) -> std::optional<QString> {
        // The empty keyword is turned into nullopt here, because the routes would take an empty
        // string as a user.
        const QString keyword = keywordOf(marketTokenSubject(request).toUtf8());
        return keyword.isEmpty() ? std::nullopt : std::optional<QString>(keyword);
    };
    c.balanceUnits = [this](const QString &keyword) { return m_balances.value(keyword); };
    // The PLIM price the tests' other platforms give.
    c.usdPerPlim = 0.0125;
    return c;
}

void CollectibleMarketPlatform::install(FakePlatform &platform)
{
    CollectibleMarketRoutes::installAll(platform, catalogue());
    // The profile photos of the seeded market.
    platform.onPrefix("GET", "/media/", [](const RecordedRequest &r) {
        // The file name does not matter, only its ending: any .png path gets the same picture and
        // any .svg path the same drawing.
        if (r.path.endsWith(".png"))
            return ScriptedReply::text(marketPng(), 200, "image/png");
        if (r.path.endsWith(".svg"))
            return ScriptedReply::text(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="teal"/></svg>)",
                                       200, "image/svg+xml");
        return ScriptedReply::text("not found", 404);
    });
    // Sends the stored balance as it is, in the same units that balanceUnits hands to the market
    // routes, so the two agree.
    platform.on("GET", "/api/v1/wallet/plim-balance", [this](const RecordedRequest &r) {
        const QString keyword = keywordOf(marketTokenSubject(r).toUtf8());
        if (keyword.isEmpty())
            return ScriptedReply::json(QJsonObject{{"code", "not_authenticated"}}, 401);
        return ScriptedReply::json(QJsonObject{{"success", true}, {"plim_balance", m_balances.value(keyword)}, {"unpaid_tokens", 0}});
    });
    platform.on("GET", "/api/v1/wallet/wallet", [this](const RecordedRequest &r) {
        const QString keyword = keywordOf(marketTokenSubject(r).toUtf8());
        if (keyword.isEmpty())
            return ScriptedReply::json(QJsonObject{{"code", "not_authenticated"}}, 401);
        // The account id is read from the current market, so a change written through the
        // catalogue shows here too.
        const QJsonObject profile = m_market.value("profiles").toObject().value(keyword).toObject();
        return ScriptedReply::json(QJsonObject{{"success", true}, {"hedera_account_id", profile.value("hedera_account_id")}, {"assets", QJsonArray{}}});
    });
}

// A fixed tier that does not read m_market, so it must be kept in step with the seed by hand:
// token 0.0.7101 is the one the auctions use, and its reserve of 0.1 and increase of 0.2 equal
// those of auction 8101.
QJsonObject CollectibleMarketPlatform::auctionTier()
{
    return QJsonObject{{"id", kAuctionTier},
                       {"title", "Night Tide"},
                       {"tier_name", "Gold"},
                       {"token_id", "0.0.7101"},
                       {"drop_sale_type", "AUCTION"},
                       {"has_auction", true},
                       {"has_listing", false},
                       {"auction", QJsonObject{{"reserve_price", 0.1}, {"minimum_bid_increase", 0.2}}},
                       {"drop", QJsonObject{{"title", "Demo Drop"}, {"entity", QJsonObject{{"drop_id", kDropId}}}}}};
}

// The counterpart for fixed-price sales. Its token 0.0.7102 is the prefix of the seeded listings
// and the key of the songs and unlockables, and its mint address 0.0.4802 is the account of The
// Harbor Lights, so changing one means changing the others.
QJsonObject CollectibleMarketPlatform::listingTier()
{
    return QJsonObject{{"id", kListingTier},
                       {"title", "Lantern Row"},
                       {"tier_name", "Silver"},
                       {"token_id", "0.0.7102"},
                       {"created_at", "Jan 05 2024 10:20:30 UTC"},
                       {"token_mint_address", "0.0.4802"},
                       {"token_mint_address_url", "https://hashscan.io/mainnet/account/0.0.4802"},
                       {"token_metadata_url", "https://ipfs.example/0.0.7102.json"},
                       {"token_url", "https://hashscan.io/mainnet/token/0.0.7102"},
                       {"description", "Lantern Row, the second tier."},
                       {"memo", "First pressing"},
                       {"max_supply", 25},
                       {"streaming_royalty_percentage", 0},
                       {"sales_royalty_percentage", 5},
                       {"drop_sale_type", "FIXED_PRICE"},
                       {"has_auction", false},
                       {"has_listing", true},
                       {"listing_stock_left", 3},
                       {"drop", QJsonObject{{"title", "Demo Drop"}, {"entity", QJsonObject{{"drop_id", kDropId}}}}}};
}
