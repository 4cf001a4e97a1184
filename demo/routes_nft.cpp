// Collectible constants and the collectibles an account holds.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_holdings.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QJsonArray>

namespace {

// A page of an account's collectibles after the cursor (token id and serial
// of the last one received; "0" and "0" from the start).
ScriptedReply accountNfts(const DemoData &data, const RecordedRequest &request)
{
    const QString accountId = request.queryValue("accountId");
    const QString lastId = request.queryValue("lastNftId");
    const QString lastSerial = request.queryValue("lastNftSerial");
    bool countOk = false;
    const int count = request.queryValue("count").toInt(&countOk);
    // A count that is not a number fails through countOk, and zero is refused because its page
    // would never move the cursor forward.
    if (accountId.isEmpty() || !countOk || count <= 0)
        return DemoReply::fail(QStringLiteral("Invalid account or page."));
    QJsonArray held;
    const QJsonObject wallets = data.object("wallets");
    // An account id found in no wallet leaves the list empty, which is answered as a successful
    // empty page.
    for (auto it = wallets.begin(); it != wallets.end(); ++it) {
        if (it.value().toObject().value("hedera_account_id").toString() == accountId)
            held = DemoHoldings::collectibles(data, it.key());
    }
    // The page starts just after the item that matches both token and serial, since one token can
    // have many serials. A cursor that matches nothing leaves the start at 0.
    qsizetype from = 0;
    if (lastId != QLatin1String("0")) {
        for (qsizetype i = 0; i < held.size(); ++i) {
            const QJsonObject nft = held.at(i).toObject();
            if (nft.value("token_id").toString() == lastId
                && QString::number(nft.value("serial_number").toInteger()) == lastSerial)
                from = i + 1;
        }
    }
    QJsonArray page;
    for (qsizetype i = from; i < held.size() && page.size() < count; ++i)
        page.append(held.at(i));
    // With 5 items and a count of 2, a cursor on index 1 gives items 2 and 3, and 2 + 2 < 5
    // reports more. The next cursor, on index 3, gives item 4 alone, and 4 + 1 < 5 is false.
    return DemoReply::ok({{"nfts", page}, {"has_more_data", from + page.size() < held.size()}});
}

void registerNftRoutes(FakePlatform &platform, DemoData &data)
{
    // Public, and without "success", as the platform sends them.
    platform.on("GET", "/api/v1/nft/nft-constants",
                [&data](const RecordedRequest &) { return ScriptedReply::json(data.object("nft_constants")); });
    platform.on("GET", "/api/v1/nft/hedera-account-nft-details",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &r) { return accountNfts(data, r); }));
}

const DemoRouteArea nftArea("nft", registerNftRoutes);

} // namespace
