// Token trading: the services offered for buying, selling and swapping, the
// exchanges, Banxa's payment methods and quotes from the demo's dollar
// prices, orders that answer with a checkout page on this platform, and the
// exchange's route and swap, which move the demo wallet's balances. A swap
// is refused when the balance is short or the route gives less than the
// minimum asked.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include "common/models/trade_values.h"
#include "common/utils/money.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

// Looked up on each call instead of being kept, so handlers hold nothing but the reference to the
// data.
QJsonObject trading(const DemoData &data) { return data.object("trading"); }

// The exchange's entry for a token id, or for a symbol.
QJsonObject exchangeToken(const DemoData &data, const QString &idOrSymbol)
{
    // The first match wins, and an unlisted token gives an empty object, which callers test with
    // isEmpty. Accepting either name lets the swap routes pass token ids while the price route
    // passes whatever the client sent as source or target.
    for (const QJsonValue &token : data.array("saucerswap_tokens")) {
        const QJsonObject map = token.toObject();
        if (map.value("id").toString() == idOrSymbol || map.value("symbol").toString() == idOrSymbol)
            return map;
    }
    return {};
}

// The price stays optional: fiatPrice tests it before multiplying, while routeQuote hands both
// prices on as optionals and tests the converted result.
std::optional<Money> usdPrice(const QJsonObject &token)
{
    return TradeValues::positiveRate(token.value("priceUsd"));
}

// The currency's price of one token, fee included when `withFee`.
std::optional<Money> fiatPrice(const DemoData &data, const QString &currency, const QString &symbol, int feeSign)
{
    // feeSign is 1 for the price a buyer pays and -1 for what a seller gets, so one calculation
    // serves both directions.
    const std::optional<Money> usd = usdPrice(exchangeToken(data, symbol));
    const std::optional<Money> perUsd =
        TradeValues::positiveRate(trading(data).value("fiat_per_usd").toObject().value(currency.toUpper()));
    if (!usd || !perUsd)
        return std::nullopt;
    // Dollars per token times currency per dollar: a token at 0.02 dollars and a rate of 0.9 give
    // 0.018.
    const std::optional<Money> price = usd->valueAt(*perUsd, Money::kRateDecimals);
    const int fee = trading(data).value("banxa_fee_percent").toInt();
    // The fee becomes a factor with two decimals. A fee of 2 percent makes 102, that is 1.02, for
    // a purchase and 98, that is 0.98, for a sale, turning 0.018 into 0.01836 or 0.01764.
    const std::optional<Money> withFee = price ? price->valueAt(Money(100 + feeSign * fee, 2), Money::kRateDecimals)
                                               : std::nullopt;
    // A price that rounds to zero counts as no price, which also keeps spotPrice from dividing by
    // zero.
    return withFee && withFee->isPositive() ? withFee : std::nullopt;
}

ScriptedReply paymentMethods(const DemoData &data, const RecordedRequest &request)
{
    // Upper-cased to match the way fiatPrice looks up the same table, so "eur" and "EUR" are one
    // currency.
    const QString source = request.field("source").toUpper();
    if (!trading(data).value("fiat_per_usd").toObject().contains(source))
        return DemoReply::fail(QStringLiteral("Banxa does not take ") + source + QStringLiteral(" yet."));
    return DemoReply::ok({{"fiatPaymentMethods", trading(data).value("banxa_methods")}});
}

ScriptedReply spotPrice(const DemoData &data, const RecordedRequest &request)
{
    const QString source = request.field("source");
    const QString target = request.field("target");
    const QString method = request.field("paymentMethodId");
    // The direction is read from the source alone: if the exchange lists it, the request is a sale
    // of that token for the target currency, otherwise a purchase with the source currency.
    const bool sourceIsToken = !exchangeToken(data, source).isEmpty();
    const QString currency = sourceIsToken ? target : source;
    const QString symbol = sourceIsToken ? source : target;
    // Both prices are worked out whatever the direction, because the answer carries the buying
    // price even for a sale; a pair missing either one is refused.
    const std::optional<Money> buyPrice = fiatPrice(data, currency, symbol, 1);
    const std::optional<Money> sellPrice = fiatPrice(data, currency, symbol, -1);
    if (!buyPrice || !sellPrice)
        return DemoReply::fail(QStringLiteral("No price for that pair."));
    QJsonObject price{{"payment_method_id", method}, {"spot_price_including_fee", buyPrice->toPlainText()}};
    if (sourceIsToken) {
        price.insert("fiat_amount", sellPrice->toPlainText());
    } else {
        // The coins that one unit of the currency buys, fee included: at a buying price of 0.01836
        // that is about 54.47.
        const std::optional<Money> coins = TradeValues::divided(Money(1, 0), *buyPrice, Money::kRateDecimals);
        price.insert("coin_amount", coins ? coins->toPlainText() : QStringLiteral("0"));
    }
    return DemoReply::ok({{"prices", QJsonArray{price}}});
}

qint64 nextOrder()
{
    // Raised before it is returned, so the first order is 7001. Purchases, sales and Stripe
    // secrets draw from this one counter, so their numbers do not collide within a run.
    static qint64 order = 7000;
    return ++order;
}

// The places an order's amount is read at: a currency's two for a fiat
// amount, otherwise the token's own (the held asset's, else the exchange's).
int orderDecimals(const DemoData &data, const QJsonObject &user, const RecordedRequest &request, bool sale)
{
    constexpr int kFiatDecimals = 2;
    // Only a purchase spends currency. A sale's source_amount counts tokens, so it falls through
    // to the token's decimals below.
    if (!sale && request.hasField("source_amount"))
        return kFiatDecimals;
    const QString token = sale ? request.field("tokenId") : request.field("crypto_currency");
    const QJsonObject wallet = data.object("wallets").value(keywordOf(user)).toObject();
    // The held asset is tried before the exchange's list, as a wallet may hold a token the
    // exchange does not list.
    for (const QJsonValue &asset : wallet.value("assets").toArray()) {
        if (asset.toObject().value("tokenId").toString() == token)
            return asset.toObject().value("decimals").toInt(Money::kPlimDecimals);
    }
    // A sale may leave out tokenId and name the token by its symbol in source. If the exchange has
    // no entry either, the decimals of PLIM are used.
    const QJsonObject listed = exchangeToken(data, sale ? (token.isEmpty() ? request.field("source") : token) : token);
    return listed.isEmpty() ? Money::kPlimDecimals : listed.value("decimals").toInt(Money::kPlimDecimals);
}

ScriptedReply order(const FakePlatform &platform, const DemoData &data, const QJsonObject &user, const QString &provider,
                    const RecordedRequest &request, bool sale)
{
    // When both amounts are sent, source_amount wins, the same preference orderDecimals shows for
    // a purchase.
    const QString amount = request.hasField("source_amount") ? request.field("source_amount") : request.field("target_amount");
    const std::optional<Money> value = Money::parse(amount, orderDecimals(data, user, request, sale));
    if (!value || !value->isPositive())
        return DemoReply::fail(QStringLiteral("Enter an amount above zero."));
    // The number is taken after the amount is accepted, so a refused order uses none up.
    const qint64 id = nextOrder();
    // For a sale through c14 numbered 7001 the link ends in
    // "/demo-checkout/c14?order=7001&kind=sale", and checkoutPage reads these parts back. The
    // placeholders are filled before the origin is joined on, so a percent sign in the origin
    // would stay untouched.
    QJsonObject body{{"link", platform.origin() + QStringLiteral("/demo-checkout/%1?order=%2&kind=%3")
                                  .arg(provider).arg(id).arg(sale ? QStringLiteral("sale") : QStringLiteral("buy"))}};
    // A sale's answer names its order too; a purchase's names only its checkout.
    if (sale)
        body.insert(QStringLiteral("order_id"), id);
    return DemoReply::ok(body);
}

// Adds or takes `amount` of `tokenId` in `wallet`; a token not yet held is added. False when short.
bool moveTokens(QJsonObject &wallet, const QJsonObject &token, const Money &amount, bool add)
{
    // The work is done on a copy of the list, and the caller's wallet changes only at the inserts.
    // A false result therefore leaves the wallet as it was, and the caller still has to store a
    // changed wallet in the data.
    QJsonArray assets = wallet.value("assets").toArray();
    const QString tokenId = token.value("id").toString();
    for (qsizetype i = 0; i < assets.size(); ++i) {
        QJsonObject asset = assets.at(i).toObject();
        if (asset.value("tokenId").toString() != tokenId)
            continue;
        const int decimals = asset.value("decimals").toInt(8);
        const std::optional<Money> held = Money::fromJson(asset.value("balance"), decimals);
        const std::optional<Money> next = held ? (add ? held->plus(amount) : held->minus(amount)) : std::nullopt;
        // Refuses a balance that cannot be read, a sum that cannot be formed and a result below
        // zero. Exactly zero is allowed, so a whole holding can be swapped away and its entry
        // stays listed with nothing in it.
        if (!next || next->isNegative())
            return false;
        asset.insert("balance", DemoReply::tokens(*next));
        assets.replace(i, asset);
        wallet.insert("assets", assets);
        // The wallet keeps the PLIM balance a second time, in the smallest units. Both must change
        // together, or pages reading one would disagree with pages reading the other.
        if (asset.value("isPlim").toBool())
            wallet.insert("plim_balance", DemoReply::units(next->rescaled(Money::kPlimDecimals).value_or(Money::plim(0))));
        return true;
    }
    // Reached when the wallet has no entry for the token: there is nothing to take from, while an
    // addition goes on to create the entry.
    if (!add)
        return false;
    assets.append(QJsonObject{{"type", "FUNGIBLE_COMMON"}, {"assetName", token.value("name")}, {"tokenId", tokenId},
                              {"symbol", token.value("symbol")}, {"balance", DemoReply::tokens(amount)},
                              {"decimals", token.value("decimals")}, {"isPlim", false},
                              {"tokenImage", QJsonValue::Null}, {"tokenUrl", "https://hashscan.io/mainnet/token/" + tokenId}});
    wallet.insert("assets", assets);
    return true;
}

// What the route gives for `amount` of `from`: the dollar value in `to`, less the exchange's fee.
std::optional<Money> routeQuote(const DemoData &data, const QJsonObject &from, const QJsonObject &to, const Money &amount)
{
    const std::optional<Money> gross =
        TradeValues::convertByPrice(amount, usdPrice(from), usdPrice(to), to.value("decimals").toInt());
    // The fee is turned into whole tenths of a percent, so 0.3 becomes 3. Adding 0.5 before the
    // cut to int rounds to the nearest tenth, as a product such as 2.9999 would otherwise become
    // 2.
    const int feeTenths = int(trading(data).value("swap_fee_percent").toDouble() * 10 + 0.5);
    return gross ? TradeValues::minimumToReceive(*gross, feeTenths) : std::nullopt;
}

ScriptedReply swapPath(const DemoData &data, const RecordedRequest &request)
{
    const QJsonObject from = exchangeToken(data, request.field("fromTokenId"));
    const QJsonObject to = exchangeToken(data, request.field("toTokenId"));
    if (from.isEmpty() || to.isEmpty())
        return DemoReply::fail(QStringLiteral("The exchange does not list that token."));
    const QString hub = trading(data).value("hub_token").toString();
    QStringList path{from.value("id").toString()};
    // Two tokens trade through the hub token unless one of them is the hub. With hub H, a swap
    // from A to B gives "A,H,B" and one from A to H gives "A,H".
    if (from.value("id").toString() != hub && to.value("id").toString() != hub)
        path.append(hub);
    path.append(to.value("id").toString());
    return DemoReply::ok(QJsonObject{{"swap_version", trading(data).value("swap_version")},
                                     {"swap_path", path.join(',')},
                                     {"percentage_swap_fee", trading(data).value("swap_fee_percent")}});
}

ScriptedReply swap(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    // The wallets are edited as copies and stored once at the end, so a return before that point
    // leaves every balance unchanged.
    QJsonObject wallets = data.object("wallets");
    QJsonObject wallet = wallets.value(keywordOf(user)).toObject();
    if (wallet.isEmpty())
        return DemoReply::fail(QStringLiteral("This account has no wallet yet."), 404);
    const QJsonObject from = exchangeToken(data, request.field("fromTokenId"));
    const QJsonObject to = exchangeToken(data, request.field("toTokenId"));
    // The looked-up entries are compared, not the request's texts, so naming one token by its id
    // and again by its symbol is still caught.
    if (from.isEmpty() || to.isEmpty() || from == to)
        return DemoReply::fail(QStringLiteral("Token pair swap currently not supported"));
    const std::optional<Money> amount = Money::parse(request.field("fromTokenAmount"), from.value("decimals").toInt());
    // The minimum is only compared, never moved, so it is read at the widest precision instead of
    // the token's own. Zero is accepted and means the client sets no lower limit.
    const std::optional<Money> minimum = Money::parse(request.field("toTokenAmount"), Money::kMaxDecimals);
    if (!amount || !amount->isPositive() || !minimum)
        return DemoReply::fail(QStringLiteral("Enter an amount above zero."));
    // The amount received comes from the demo's own prices at the time of the swap; the client's
    // figure serves only as the limit.
    const std::optional<Money> received = routeQuote(data, from, to, *amount);
    if (!received)
        return DemoReply::fail(QStringLiteral("The exchange has no price for that pair."));
    // A result equal to the minimum passes; only a smaller one is refused.
    if (received->compare(*minimum) < 0)
        return DemoReply::fail(QStringLiteral("Slippage exceeded: the exchange would give less than your minimum."));
    // Taking comes before giving, so a short balance ends the swap before anything is added.
    if (!moveTokens(wallet, from, *amount, false))
        return DemoReply::fail(QStringLiteral("Insufficient balance."));
    moveTokens(wallet, to, *received, true);
    static qint64 sequence = 0;
    // Seconds, a dot and nine digits, the form of a Hedera timestamp. The sequence makes the first
    // swap end in 500000001 and the next in 500000002, so two swaps within one second still get
    // different transaction ids.
    const QString timestamp =
        QStringLiteral("%1.%2").arg(QDateTime::currentSecsSinceEpoch()).arg(++sequence + 500000000, 9, 10, QLatin1Char('0'));
    const QString account = wallet.value("hedera_account_id").toString();
    QJsonArray rows = wallet.value("transactions").toArray();
    // Put at the front, so the newest transaction is listed first. The account is both sender and
    // receiver because the swap stays within one wallet, and the amount is the token given up,
    // expressed with PLIM's decimals.
    rows.prepend(QJsonObject{{"transaction_id", account + "@" + timestamp},
                             {"timestamp", timestamp},
                             {"sender", account},
                             {"receiver", account},
                             {"amount", DemoReply::units(amount->rescaled(Money::kPlimDecimals).value_or(Money::plim(0)))},
                             {"isPlim", from.value("symbol").toString() == QLatin1String("PLIM")},
                             {"symbol", from.value("symbol")},
                             {"isNFT", false},
                             {"memo", QStringLiteral("Swap to ") + to.value("symbol").toString()},
                             {"type", "SWAP"},
                             {"transaction_url", "https://hashscan.io/mainnet/transaction/" + timestamp},
                             {"listen_or_video_play", QJsonValue::Null}});
    wallet.insert("transactions", rows);
    // Each level is a copy, so the change must be put back step by step: rows into the wallet, the
    // wallet into the wallets, and those into the data.
    wallets.insert(keywordOf(user), wallet);
    data.setValue("wallets", wallets);
    return DemoReply::ok({{"message", QStringLiteral("Swapped %1 %2 for %3 %4.")
                                          .arg(amount->toPlainText(), from.value("symbol").toString(),
                                               received->toPlainText(), to.value("symbol").toString())}});
}

ScriptedReply checkoutPage(const RecordedRequest &request)
{
    // Splitting "/demo-checkout/banxa" at the slashes gives an empty part, "demo-checkout" and
    // "banxa", so part 2 is the provider. It and the order number come from the address and are
    // escaped because they are placed inside the page's markup.
    const QString provider = request.path.section('/', 2, 2).toHtmlEscaped();
    const QString order = request.queryValue("order").toHtmlEscaped();
    const bool sale = request.queryValue("kind") == QLatin1String("sale");
    const QByteArray body =
        ("<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Checkout</title>"
         "<style>body{background:#111;color:#eee;font-family:sans-serif;max-width:40em;margin:2em auto}"
         "h1{color:#ff0057}</style></head><body><h1>" + provider + " " + (sale ? "sale" : "checkout")
         + "</h1><p>Order " + order + " waits here. This demo takes no payment.</p></body></html>")
            .toUtf8();
    return ScriptedReply::text(body, 200, "text/html; charset=utf-8");
}

void registerTradingRoutes(FakePlatform &platform, DemoData &data)
{
    // Makes a handler that answers with one entry of the trading data. Without listKey the entry
    // is an object and becomes the reply's fields; with it the entry is wrapped under that name,
    // as the exchanges need. The handler keeps the bare pointers, so both must be string literals
    // or live as long.
    const auto reply = [&data](const char *key, const char *listKey = nullptr) {
        return withBearerUser(data, [&data, key, listKey](const QJsonObject &, const RecordedRequest &) {
            if (listKey)
                return DemoReply::ok({{listKey, trading(data).value(QLatin1String(key))}});
            return DemoReply::ok(trading(data).value(QLatin1String(key)).toObject());
        });
    };
    platform.on("GET", "/api/v1/trade-plim/buy-platforms", reply("buy_platforms"));
    platform.on("GET", "/api/v1/trade-plim/sell-platforms", reply("sell_platforms"));
    platform.on("GET", "/api/v1/trade-plim/swap-platforms", reply("swap_platforms"));
    platform.on("GET", "/api/v1/trade-plim/exchanges", reply("exchanges", "exchanges"));
    platform.on("POST", "/api/v1/trade-plim/banxa-payment-methods",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &r) { return paymentMethods(data, r); }));
    platform.on("POST", "/api/v1/trade-plim/banxa-spot-price",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &r) { return spotPrice(data, r); }));
    platform.on("POST", "/api/v1/trade-plim/stripe-client-secret",
                withBearerUser(data, [](const QJsonObject &, const RecordedRequest &r) {
                    if (!r.hasField("plim_amount"))
                        return DemoReply::fail(QStringLiteral("Enter an amount of PLIM."));
                    return DemoReply::ok({{"client_secret", QStringLiteral("pi_demo_%1_secret").arg(nextOrder())}});
                }));
    for (const char *provider : {"banxa", "c14", "indacoin"}) {
        // Copied into a string that each handler holds by value, so every route keeps its own
        // provider after the loop has moved on.
        const QString name = QString::fromLatin1(provider);
        platform.on("POST", QStringLiteral("/api/v1/trade-plim/buy-plim-with-") + name,
                    withBearerUser(data, [&platform, &data, name](const QJsonObject &user, const RecordedRequest &r) {
                        return order(platform, data, user, name, r, false);
                    }));
    }
    for (const char *provider : {"banxa", "c14"}) {
        const QString name = QString::fromLatin1(provider);
        platform.on("POST", QStringLiteral("/api/v1/trade-plim/sell-token-with-") + name,
                    withBearerUser(data, [&platform, &data, name](const QJsonObject &user, const RecordedRequest &r) {
                        return order(platform, data, user, name, r, true);
                    }));
    }
    platform.on("POST", "/api/v1/trade-plim/determine-saucerswap-swap-path",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &r) { return swapPath(data, r); }));
    platform.on("POST", "/api/v1/trade-plim/swap-tokens",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) { return swap(data, user, r); }));
    // These pages are registered without withBearerUser, because a link opened in a browser
    // carries the order in its query but no bearer token.
    for (const char *provider : {"banxa", "c14", "indacoin"})
        platform.on("GET", QStringLiteral("/demo-checkout/") + QString::fromLatin1(provider), [](const RecordedRequest &r) { return checkoutPage(r); });
}

const DemoRouteArea tradingArea("trading", registerTradingRoutes);

} // namespace
