// The collectible market of the drop pages: auctions, bids, listings,
// delisting, and a minted collectible's songs and unlockable perks, served by
// the routes of the local test platform over collectible_market.json.
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/collectible_market_routes.h"
#include "support/fake_platform.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

// Auction ends are given relative to the start of the demo, so the countdowns run.
QJsonObject marketWithEnds(QJsonObject market)
{
    QJsonArray auctions = market.value("auctions").toArray();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (qsizetype i = 0; i < auctions.size(); ++i) {
        QJsonObject auction = auctions.at(i).toObject();
        if (auction.contains("ends_in_seconds")) {
            const qint64 seconds = auction.take("ends_in_seconds").toInteger();
            auction.insert("available_to", now.addSecs(seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        }
        auctions.replace(i, auction);
    }
    market.insert("auctions", auctions);
    return market;
}

void registerCollectibleMarketRoutes(FakePlatform &platform, DemoData &data)
{
    data.setValue("collectible_market", marketWithEnds(data.object("collectible_market")));
    CollectibleMarketCatalogue catalogue;
    catalogue.read = [&data] { return data.object("collectible_market"); };
    catalogue.write = [&data](const QJsonObject &market) { data.setValue("collectible_market", market); };
    catalogue.viewer = [&data](const RecordedRequest &request) -> std::optional<QString> {
        const std::optional<QJsonObject> user = data.bearerUser(request);
        if (!user)
            return std::nullopt;
        return user->value("keyword").toString();
    };
    catalogue.balanceUnits = [&data](const QString &keyword) {
        return data.object("wallets").value(keyword).toObject().value("plim_balance").toInteger();
    };
    // The demo's one PLIM rate, the price route's too.
    catalogue.usdPerPlim = data.object("plim_rate").value("plim_price").toDouble();
    CollectibleMarketRoutes::installAll(platform, catalogue);
}

const DemoRouteArea collectibleMarketArea("collectible_market", registerCollectibleMarketRoutes);

} // namespace
