// Wallet, PLIM rate and balance, and the exchange's token list.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/wallet_routes.h"

#include <QJsonArray>

namespace {

QJsonObject walletOf(const DemoData &data, const QJsonObject &user)
{
    return data.object("wallets").value(keywordOf(user)).toObject();
}

ScriptedReply noWallet() { return DemoReply::fail(QStringLiteral("This account has no wallet yet."), 404); }

ScriptedReply balance(const DemoData &data, const QJsonObject &user)
{
    const QJsonObject wallet = walletOf(data, user);
    if (wallet.isEmpty())
        return noWallet();
    return DemoReply::ok({{"plim_balance", wallet.value("plim_balance")}, {"unpaid_tokens", wallet.value("unpaid_tokens")}});
}

ScriptedReply wallet(const DemoData &data, const QJsonObject &user)
{
    const QJsonObject wallet = walletOf(data, user);
    if (wallet.isEmpty())
        return noWallet();
    return DemoReply::ok({
        {"hedera_account_id", wallet.value("hedera_account_id")},
        {"plim_explorer_url", wallet.value("plim_explorer_url")},
        {"assets", wallet.value("assets")},
    });
}

// Newest first; a page starts at `start_timestamp` ("0": from the newest),
// inclusively, so rows that share a timestamp across two pages are never
// skipped (the client drops the ones it already holds).
ScriptedReply transactions(const DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    const QJsonObject wallet = walletOf(data, user);
    if (wallet.isEmpty())
        return noWallet();
    if (request.field("account_id") != wallet.value("hedera_account_id").toString())
        return DemoReply::fail(QStringLiteral("You can only see the history of your own wallet."), 403);
    bool countOk = false;
    const int count = request.field("count").toInt(&countOk);
    bool startOk = false;
    request.field("start_timestamp").toDouble(&startOk);
    if (!countOk || count <= 0 || !startOk)
        return DemoReply::fail(QStringLiteral("Invalid page."));
    const QJsonArray all = wallet.value("transactions").toArray();
    const QJsonArray page = WalletRoutes::historyPage(all, request.field("start_timestamp"), count + 1);
    QJsonArray rows = page;
    const bool more = rows.size() > count;
    if (more)
        rows.removeLast();
    return DemoReply::ok({{"transactions", rows}, {"has_more_data", more}});
}

void registerWalletRoutes(FakePlatform &platform, DemoData &data)
{
    platform.on("GET", "/api/v1/trade-plim/price",
                [&data](const RecordedRequest &) { return DemoReply::ok(data.object("plim_rate")); });
    platform.on("GET", "/api/v1/trade-plim/saucerswap-tokens",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &) {
                    return DemoReply::ok({{"tokens", data.array("saucerswap_tokens")}});
                }));
    platform.on("GET", "/api/v1/wallet/plim-balance",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) { return balance(data, user); }));
    platform.on("GET", "/api/v1/wallet/wallet",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) { return wallet(data, user); }));
    platform.on("POST", "/api/v1/wallet/wallet-transactions",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return transactions(data, user, r);
                }));
}

const DemoRouteArea walletArea("wallet", registerWalletRoutes);

} // namespace
