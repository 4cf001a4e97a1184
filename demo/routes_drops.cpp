// Collectible drops: the drop routes of the local platforms
// (tests/support/drop_routes.h) over drops.json, paid from wallets.json, and
// the drops' pictures, drawn on request.
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/drop_routes.h"
#include "support/fake_platform.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

const QString dropMediaPrefix = QStringLiteral("/media/drops/");

// A square picture in the colours of its name (as #rrggbb: Qt's SVG reader
// knows no hsl()); a name without extension is
// an image too, known only by its content type.
ScriptedReply dropPicture(const QString &name)
{
    const uint hue = qHash(name) % 360;
    const QString label = QString(name).replace(QStringLiteral(".svg"), QString()).replace(QLatin1Char('-'), QLatin1Char(' '));
    const QString svg = QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' width='600' height='600' viewBox='0 0 600 600'>"
        "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'>"
        "<stop offset='0' stop-color='%1'/><stop offset='1' stop-color='%2'/>"
        "</linearGradient></defs><rect width='600' height='600' fill='url(#g)'/>"
        "<circle cx='300' cy='260' r='120' fill='none' stroke='white' stroke-opacity='0.6' stroke-width='6'/>"
        "<text x='300' y='500' fill='white' font-family='sans-serif' font-size='40' text-anchor='middle'>%3</text></svg>")
                              .arg(QColor::fromHsl(int(hue), 178, 115).name(), QColor::fromHsl(int((hue + 60) % 360), 153, 38).name())
                              .arg(label.toHtmlEscaped());
    return ScriptedReply::text(svg.toUtf8(), 200, "image/svg+xml");
}

// The demo is one platform: the listings a tier sells are the market's
// (collectible_market.json), so what the Listings tab shows is what the buy
// route sells. They reach the drop routes in their own shape, each serial
// ("<token>/<serial>") found among the minted serials of its tier.
QJsonArray listingsOfMarket(const QJsonObject &drops, const QJsonObject &market)
{
    QJsonArray out;
    for (const QJsonValue &v : market.value("listings").toArray()) {
        const QJsonObject listing = v.toObject();
        const qint64 serial = listing.value("minted_nft").toString().section(QLatin1Char('/'), -1).toLongLong();
        QJsonValue mintedId;
        for (const QJsonValue &m : drops.value("minted_nfts").toArray()) {
            const QJsonObject minted = m.toObject();
            if (minted.value("tier_id") == listing.value("nft") && minted.value("serial").toInteger() == serial)
                mintedId = minted.value("id");
        }
        out.append(QJsonObject{{"id", listing.value("id")},
                               {"tier_id", listing.value("nft")},
                               {"minted_id", mintedId},
                               {"price_plim", listing.value("price")},
                               {"seller_keyword", listing.value("seller")},
                               {"active", true}});
    }
    return out;
}

// A listing the drop routes closed (sold) leaves the market; one a resale
// opened joins it.
void closeSoldListings(DemoData &data, const QJsonArray &dropListings)
{
    QJsonObject market = data.object("collectible_market");
    QJsonArray listings = market.value("listings").toArray();
    for (const QJsonValue &v : dropListings) {
        const QJsonObject closed = v.toObject();
        if (closed.value("active").toBool()) {
            bool known = false;
            for (const QJsonValue &m : listings)
                known = known || m.toObject().value("id") == closed.value("id");
            if (!known && closed.contains("minted_nft"))
                listings.append(QJsonObject{{"id", closed.value("id")},
                                            {"nft", closed.value("tier_id")},
                                            {"minted_nft", closed.value("minted_nft")},
                                            {"price", closed.value("price_plim")},
                                            {"available_to", closed.value("available_to")},
                                            {"seller", closed.value("seller_keyword")}});
            continue;
        }
        for (qsizetype i = listings.size() - 1; i >= 0; --i) {
            if (listings.at(i).toObject().value("id") == closed.value("id"))
                listings.removeAt(i);
        }
    }
    market.insert("listings", listings);
    data.setValue("collectible_market", market);
}

void registerDropRoutes(FakePlatform &platform, DemoData &data)
{
    DropCatalogue catalogue;
    catalogue.read = [&data] {
        QJsonObject drops = data.object("drops");
        drops.insert("drop_listings", listingsOfMarket(drops, data.object("collectible_market")));
        return drops;
    };
    catalogue.write = [&data](QJsonObject value) {
        closeSoldListings(data, value.take("drop_listings").toArray());
        data.setValue("drops", value);
    };
    catalogue.readWallets = [&data] { return data.object("wallets"); };
    catalogue.writeWallets = [&data](const QJsonObject &value) { data.setValue("wallets", value); };
    catalogue.viewer = [&data](const RecordedRequest &request) { return data.bearerUser(request); };
    catalogue.userByKeyword = [&data](const QString &keyword) { return data.userByKeyword(keyword); };
    catalogue.epoch = data.loadedAt();
    DropRoutes::installAll(platform, catalogue);

    platform.onPrefix("GET", dropMediaPrefix, [](const RecordedRequest &request) {
        static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_-]{1,100}(\\.svg)?$"));
        const QString name = request.path.mid(dropMediaPrefix.size());
        if (!fileName.match(name).hasMatch())
            return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
        return dropPicture(name);
    });
}

const DemoRouteArea dropsArea("drops", registerDropRoutes);

} // namespace
