// The wallet's and the trading screens' readers of the platform's replies,
// on any JSON object (and, as a reply that is no object, on any bytes).
//
// Invariants:
// - a wallet record is valid exactly when the reply is a non-empty map;
// - every asset's balance is at the asset's decimals, a collection's at 0,
//   and the decimals are within what Money holds;
// - the token rows are the fungible assets in order, each joined with an
//   exchange entry of its own token id only; with zeros hidden none has a
//   zero or missing balance; a row's dollar value is at 8 places;
// - the send sheet offers a subset of the assets, never the network's coin
//   more than the record holds it;
// - the collectibles page has one id per row; the history's cursor written
//   back reads as itself;
// - every exchange price, payment limit and swap amount that is read is at
//   its stated decimals, and a price or rate that is read is above zero;
//   a payment method's lower limit is never above its upper one; a swap fee
//   is never negative and the least a swap gives is never above the
//   estimate it is taken from.

#include "fuzz_check.h"

#include "common/models/trade_values.h"
#include "common/models/wallet_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

void checkWallet(const QJsonObject &reply, const QJsonValue &asValue)
{
    const WalletRecord record = WalletRecord::fromJson(asValue);
    FUZZ_CHECK(record.valid == (asValue.isObject() && !asValue.toObject().isEmpty()));
    for (const WalletAsset &asset : record.assets) {
        FUZZ_CHECK(asset.decimals >= 0 && asset.decimals <= Money::kMaxDecimals);
        if (asset.isCollectible())
            FUZZ_CHECK(asset.decimals == 0);
        if (asset.balance)
            FUZZ_CHECK(asset.balance->decimals() == asset.decimals);
        (void)asset.optionText();
        (void)asset.displaySymbol();
    }

    const QList<ExchangeToken> exchange = ExchangeToken::listFromJson(reply.value(QLatin1String("tokens")));
    for (const ExchangeToken &token : exchange)
        if (token.priceUsd)
            FUZZ_CHECK(token.priceUsd->isPositive());
    for (bool hideZero : {false, true}) {
        const QList<WalletToken> rows = record.tokens(exchange, hideZero);
        qsizetype at = 0;
        for (const WalletToken &row : rows) {
            FUZZ_CHECK(row.asset.isFungible());
            // In the record's order.
            while (at < record.assets.size() && !(record.assets.at(at) == row.asset))
                ++at;
            FUZZ_CHECK(at < record.assets.size());
            ++at;
            if (hideZero)
                FUZZ_CHECK(row.asset.balance && !row.asset.balance->isZero());
            if (row.exchange)
                FUZZ_CHECK(row.exchange->id == row.asset.tokenId);
            if (const std::optional<Money> usd = row.usdValue())
                FUZZ_CHECK(usd->decimals() == Money::kPlimDecimals);
        }
    }
    const QList<WalletAsset> sendable = record.sendable();
    FUZZ_CHECK(sendable.size() <= record.assets.size());
    for (const WalletAsset &asset : sendable)
        FUZZ_CHECK(record.assets.contains(asset));
    (void)record.plimAsset();

    const WalletCollectiblesPage collectibles = WalletCollectiblesPage::fromJson(reply);
    FUZZ_CHECK(collectibles.ids.size() == collectibles.nfts.size());
    const WalletTransactionsPage history = WalletTransactionsPage::fromJson(reply);
    for (const QJsonValue &row : history.transactions) {
        const WalletTransaction t = WalletTransaction::fromJson(row.toObject());
        FUZZ_CHECK(t.identity() == WalletTransaction::identityOf(row.toObject()));
        if (t.amount)
            (void)t.amount->toPlainText();
        const WalletHistoryCursor cursor = WalletHistoryCursor::of(t.timestamp + QStringLiteral("#3"));
        if (!t.timestamp.contains(QLatin1Char('#'))) {
            FUZZ_CHECK(cursor.timestamp == t.timestamp && cursor.offset == 3);
            const WalletHistoryCursor again = WalletHistoryCursor::of(cursor.text());
            FUZZ_CHECK(again.timestamp == cursor.timestamp && again.offset == cursor.offset);
        }
    }
    (void)WalletTransactionType::listOfReply(reply);
    (void)WalletValues::serialNumbersOf(reply);
    const QString id = reply.value(QLatin1String("hedera_account_id")).toString();
    (void)WalletValues::isLedgerId(id);
    (void)WalletValues::isOpenableLink(reply.value(QLatin1String("plim_explorer_url")).toString());
}

void checkTrade(const QJsonObject &reply)
{
    for (const char *key : {"allowed_buy_plim_services", "allowed_sell_plim_services", "allowed_swap_services"})
        (void)TradeServices::fromJson(reply, QLatin1String(key));
    (void)TradeExchange::listFromJson(reply.value(QLatin1String("exchanges")));
    for (const FiatCurrency &currency : FiatCurrency::listFromJson(reply.value(QLatin1String("currencies"))))
        if (currency.rate)
            FUZZ_CHECK(currency.rate->isPositive());
    for (const BanxaPaymentMethod &method : BanxaPaymentMethod::listFromJson(reply.value(QLatin1String("payment_methods")))) {
        if (method.minLimit)
            FUZZ_CHECK(method.minLimit->decimals() == TradeValues::kFiatDecimals);
        if (method.maxLimit)
            FUZZ_CHECK(method.maxLimit->decimals() == TradeValues::kFiatDecimals);
        if (method.minLimit && method.maxLimit)
            FUZZ_CHECK(method.minLimit->compare(*method.maxLimit) <= 0);
        const std::optional<BanxaPrice> price = BanxaPrice::forMethod(reply.value(QLatin1String("prices")), method.id);
        if (price)
            FUZZ_CHECK(price->paymentMethodId == method.id);
        const BanxaRates rates = BanxaRates::fromQuotes(price, true, price, method.minLimit, method.maxLimit);
        (void)TradeValues::grouped(rates.tokensPerFiat, 2);
        (void)TradeValues::grouped(rates.fiatPerToken, 8);
    }
    const SwapRoute route = SwapRoute::fromJson(reply);
    if (route.feePercent)
        FUZZ_CHECK(!route.feePercent->isNegative());
    for (const QString &hop : route.path)
        FUZZ_CHECK(!hop.isEmpty() && hop == hop.trimmed());
    // The least a swap gives is taken from the client's own estimate: never
    // above it, whatever the slippage.
    for (const char *text : {"0.000001", "1", "123456789.123456789012345678"}) {
        for (int decimals : {0, 6, 8, 18}) {
            const std::optional<Money> estimate = Money::parse(QString::fromLatin1(text), decimals);
            if (!estimate)
                continue;
            for (int slippage : {5, 50, 500}) {
                const std::optional<Money> least = TradeValues::minimumToReceive(*estimate, slippage);
                if (least)
                    FUZZ_CHECK(least->compare(*estimate) <= 0);
            }
        }
    }
    const FiatPlatforms platforms = FiatPlatforms::fromJson(reply);
    for (const QList<FiatCurrency> &list : platforms.currencies)
        for (const FiatCurrency &currency : list)
            if (currency.rate)
                FUZZ_CHECK(currency.rate->isPositive());
    const std::optional<Money> rate = TradeValues::positiveRate(reply.value(QLatin1String("rate")));
    if (rate)
        FUZZ_CHECK(rate->isPositive());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject()) {
        checkWallet(doc.object(), QJsonValue(doc.object()));
        checkTrade(doc.object());
    } else if (doc.isArray()) {
        checkWallet(QJsonObject(), QJsonValue(doc.array()));
    } else {
        checkWallet(QJsonObject(), QJsonValue(QString::fromUtf8(bytes)));
    }
    return 0;
}
