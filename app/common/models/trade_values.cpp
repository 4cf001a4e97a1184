/*
 * Turns the platform's trading replies into typed values and does the conversions between tokens,
 * dollars and fiat money. The readers don't report errors: a field of the wrong type or one that
 * is absent becomes empty text, an empty list or an unset optional, so callers must test the
 * optionals before use. Rates pass through positiveRate, which leaves out zero and negative
 * figures before they can become divisors. For a provider's quote, control runs from
 * BanxaPrice::forMethod, which picks one payment method's price, to BanxaRates::fromQuotes, which
 * combines the prices of both directions. Nothing is shared between calls.
 */
#include "common/models/trade_values.h"

#include "common/models/json_fields.h"
#include "common/utils/decimal_number.h"

#include <QJsonArray>
#include <QJsonValue>

#include <limits>

namespace {

QString text(const QJsonObject &map, QLatin1String key)
{
    return JsonFields::textOrNumber(map.value(key));
}

// A value that is no object gives an empty map. Entries with empty text or a value of another type
// are dropped, so a key that is present has text behind it.
QMap<QString, QString> textMap(const QJsonValue &value)
{
    QMap<QString, QString> map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString() && !it.value().toString().isEmpty())
            map.insert(it.key(), it.value().toString());
    return map;
}

} // namespace

namespace TradeValues {

bool isKnownSellProvider(const QString &name) { return name == kBanxa || name == kC14; }

// With 2 divided by 3 at two places, the default rounding gives 0.67 and roundDown gives 0.66.
std::optional<Money> divided(const Money &amount, const Money &divisor, int decimals, bool roundDown)
{
    return amount.dividedBy(divisor, decimals, roundDown ? Int128::Rounding::Down : Int128::Rounding::HalfAwayFromZero);
}

std::optional<Money> convertByPrice(const Money &amount, const std::optional<Money> &fromPriceUsd,
                                    const std::optional<Money> &toPriceUsd, int toDecimals)
{
    // Only the second price is a divisor, but the first must be positive too: a zero there would
    // turn an unknown price into a result of zero tokens.
    if (!fromPriceUsd || !toPriceUsd || !fromPriceUsd->isPositive() || !toPriceUsd->isPositive())
        return std::nullopt;
    // Dollars to 18 places keep every digit a 10-place price can give a token amount.
    constexpr int kUsdPlaces = 18;
    // The amount goes through dollars: 3 tokens at 2 dollars are 6 dollars, and at 4 dollars for
    // the other token that makes 1.5. If the finer scale gives no result, the step is tried again
    // at the rate's own places before giving up.
    std::optional<Money> usd = amount.valueAt(*fromPriceUsd, kUsdPlaces);
    if (!usd)
        usd = amount.valueAt(*fromPriceUsd, Money::kRateDecimals);
    if (!usd)
        return std::nullopt;
    return divided(*usd, *toPriceUsd, toDecimals);
}

std::optional<Money> minimumToReceive(const Money &quote, int slippageTenths)
{
    // The limits are 0 and 100 percent in tenths. Beyond 1000 the factor below would turn
    // negative.
    if (slippageTenths < 0 || slippageTenths > 1000 || quote.isNegative())
        return std::nullopt;
    // A slippage of 5 tenths keeps 995 of 1000 parts, so a quote of 200 gives 199. Rounding down
    // keeps the minimum from exceeding the exact share.
    return quote.scaledBy(1000 - slippageTenths, 1000, Int128::Rounding::Down);
}

std::optional<Money> positiveRate(const QJsonValue &value, int decimals)
{
    const std::optional<Money> rate = Money::fromJson(value, decimals);
    if (!rate || !rate->isPositive())
        return std::nullopt;
    return rate;
}

QString grouped(const std::optional<Money> &amount, int places)
{
    // An unknown amount becomes empty text, which keeps it apart from a real zero.
    return amount ? amount->toFixed(places, true) : QString();
}

} // namespace TradeValues

TradeServices TradeServices::fromJson(const QJsonObject &reply, QLatin1String listKey)
{
    TradeServices services;
    services.reply = reply;
    // Set whatever the reply holds, even when its list is empty; this tells a reply that was read
    // from a default-made value.
    services.loaded = true;
    // The reply's order is kept, and so are duplicates.
    for (const QJsonValue &name : reply.value(listKey).toArray())
        if (name.isString() && !name.toString().isEmpty())
            services.services.append(name.toString());
    services.logos = textMap(reply.value(QLatin1String("logos")));
    services.websiteUrls = textMap(reply.value(QLatin1String("website_urls")));
    return services;
}

QList<TradeExchange> TradeExchange::listFromJson(const QJsonValue &list)
{
    return JsonFields::mapsOf(list, [](const QJsonObject &map) -> std::optional<TradeExchange> {
        // An empty map is no exchange, but one with any key is taken, even if its name is missing.
        if (map.isEmpty())
            return std::nullopt;
        // The values follow the order of the struct's members. Only a JSON true enables an
        // exchange; 1 or the text "true" does not.
        return TradeExchange{text(map, QLatin1String("name")), text(map, QLatin1String("logo")),
                             map.value(QLatin1String("enabled")) == QJsonValue(true),
                             text(map, QLatin1String("link"))};
    });
}

QList<FiatCurrency> FiatCurrency::listFromJson(const QJsonValue &list)
{
    return JsonFields::mapsOf(list, [](const QJsonObject &map) -> std::optional<FiatCurrency> {
        const QString code = text(map, QLatin1String("fiat_code"));
        // A currency needs its code, but not its rate: with an unreadable or zero rate it stays in
        // the list with the rate unset.
        if (code.isEmpty())
            return std::nullopt;
        return FiatCurrency{code, TradeValues::positiveRate(map.value(QLatin1String("rate")))};
    });
}

BanxaPaymentMethod BanxaPaymentMethod::fromJson(const QJsonObject &map)
{
    BanxaPaymentMethod method;
    method.id = text(map, QLatin1String("id"));
    method.name = text(map, QLatin1String("name"));
    for (const QJsonValue &coin : map.value(QLatin1String("supported_coin")).toArray())
        if (coin.isString() && !coin.toString().isEmpty())
            method.supportedCoins.append(coin.toString());
    // Only the first entry of the limits is used. If it is not an object, both limits stay unset.
    const QJsonArray limits = map.value(QLatin1String("transaction_limits")).toArray();
    if (!limits.isEmpty()) {
        const QJsonObject first = limits.first().toObject();
        // Limits are read without positiveRate, so a minimum of zero remains a limit. A minimum of
        // 100 with a maximum of 50 clears both, while equal limits stay.
        method.minLimit = Money::fromJson(first.value(QLatin1String("min")), TradeValues::kFiatDecimals);
        method.maxLimit = Money::fromJson(first.value(QLatin1String("max")), TradeValues::kFiatDecimals);
        if (method.minLimit && method.maxLimit && method.minLimit->compare(*method.maxLimit) > 0)
            method.minLimit = method.maxLimit = std::nullopt; // limits that contradict each other are no limits
    }
    return method;
}

QList<BanxaPaymentMethod> BanxaPaymentMethod::listFromJson(const QJsonValue &list)
{
    QList<BanxaPaymentMethod> methods;
    for (const QJsonValue &entry : list.toArray())
        if (entry.isObject())
            methods.append(fromJson(entry.toObject()));
    return methods;
}

std::optional<BanxaPrice> BanxaPrice::forMethod(const QJsonValue &prices, const QString &methodId)
{
    for (const QJsonValue &entry : prices.toArray()) {
        const QJsonObject map = entry.toObject();
        // The first entry with this id wins; later ones are not looked at.
        if (text(map, QLatin1String("payment_method_id")) != methodId)
            continue;
        BanxaPrice price;
        price.paymentMethodId = methodId;
        // Each figure is checked by itself, so a returned price can still lack any of the three
        // and the caller must test them.
        price.coinAmount = TradeValues::positiveRate(map.value(QLatin1String("coin_amount")));
        price.fiatAmount = TradeValues::positiveRate(map.value(QLatin1String("fiat_amount")));
        price.spotPriceIncludingFee = TradeValues::positiveRate(map.value(QLatin1String("spot_price_including_fee")));
        return price;
    }
    return std::nullopt;
}

BanxaRates BanxaRates::fromQuotes(const std::optional<BanxaPrice> &fiatToToken, bool tokenToFiatSucceeded,
                                  const std::optional<BanxaPrice> &tokenToFiat, const std::optional<Money> &fiatMin,
                                  const std::optional<Money> &fiatMax)
{
    using TradeValues::divided;
    BanxaRates rates;
    if (fiatToToken)
        rates.tokensPerFiat = fiatToToken->coinAmount;
    const Money one(1, 0);
    // Reads tokensPerFiat when called, so that rate must be set first. 4 tokens per fiat unit give
    // 0.25 fiat per token.
    const auto inverse = [&]() -> std::optional<Money> {
        return rates.tokensPerFiat ? divided(one, *rates.tokensPerFiat, Money::kRateDecimals) : std::nullopt;
    };
    // Needs both fiat limits and a rate, else the token limits stay unset. Limits of 20 and 100 at
    // 0.25 fiat per token become 80 and 400 tokens.
    const auto limitsBy = [&](const std::optional<Money> &fiatPerToken) {
        if (!fiatMin || !fiatMax || !fiatPerToken)
            return;
        rates.tokenMinLimit = divided(*fiatMin, *fiatPerToken, TradeValues::kFiatDecimals);
        rates.tokenMaxLimit = divided(*fiatMax, *fiatPerToken, TradeValues::kFiatDecimals);
    };
    if (tokenToFiatSucceeded && tokenToFiat) {
        rates.fiatPerToken = tokenToFiat->fiatAmount ? tokenToFiat->fiatAmount : inverse();
        // The limits prefer the price with the fee included, so they can rest on another rate than
        // the one stored in fiatPerToken.
        limitsBy(tokenToFiat->spotPriceIncludingFee ? tokenToFiat->spotPriceIncludingFee : rates.fiatPerToken);
    } else if (!tokenToFiatSucceeded && rates.tokensPerFiat) {
        // When the second quote failed, the inverse of the first serves for both the rate and the
        // limits.
        rates.fiatPerToken = inverse();
        limitsBy(rates.fiatPerToken);
    }
    return rates;
}

SwapRoute SwapRoute::fromJson(const QJsonObject &reply)
{
    SwapRoute route;
    route.swapVersion = text(reply, QLatin1String("swap_version"));
    // The text "a, ,b" gives a and b: the split drops empty parts, and the trim drops those made
    // of blanks only.
    for (const QString &id : text(reply, QLatin1String("swap_path")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!id.trimmed().isEmpty())
            route.path.append(id.trimmed());
    const QJsonValue fee = reply.value(QLatin1String("percentage_swap_fee"));
    // A missing or null fee leaves both the text and the number unset. A negative fee loses its
    // number but keeps its text, and a fee of zero is kept.
    if (fee.isDouble() || fee.isString()) {
        route.feePercentText = text(reply, QLatin1String("percentage_swap_fee"));
        route.feePercent = Money::fromJson(fee, 6);
        if (route.feePercent && route.feePercent->isNegative())
            route.feePercent.reset();
    }
    return route;
}

QString SwapTokenOption::label() const
{
    return name.isEmpty() ? symbol + QStringLiteral(" \u00b7 ") + id : name + QStringLiteral(" \u00b7 ") + symbol;
}

// The spaces keep the end of one field from running into the start of the next.
QString SwapTokenOption::searchText() const { return QStringList{name, symbol, id}.join(QLatin1Char(' ')); }

SwapTokenOption SwapTokenOption::of(const QString &id, const QString &name, const QString &symbol, const QString &icon)
{
    // All four members are text, so the compiler would not notice two of them swapped; the order
    // must match the struct.
    return SwapTokenOption{id, name, symbol, icon};
}

BillingAddress BillingAddress::fromJson(const QJsonObject &map)
{
    const auto field = [&map](const char *key) { return JsonFields::textOr(map.value(QLatin1String(key))); };
    // Filled by position: country, city, the two lines, district, post code. Reordering the
    // struct's members would silently mix up the address.
    return BillingAddress{field("billing_country"), field("billing_city"),     field("billing_line1"),
                          field("billing_line2"),   field("billing_district"), field("billing_post_code")};
}

FiatPlatforms FiatPlatforms::fromJson(const QJsonObject &reply)
{
    FiatPlatforms p;
    p.billing = BillingAddress::fromJson(reply.value(QLatin1String("billing_address")).toObject());
    p.countries = JsonFields::texts(reply.value(QLatin1String("countries"))).value_or(QStringList());
    p.support = textMap(reply.value(QLatin1String("support")));
    const QJsonObject tokens = reply.value(QLatin1String("supported_tokens")).toObject();
    // A provider whose token list can't be read still gets its key, with an empty list.
    for (auto it = tokens.begin(); it != tokens.end(); ++it)
        p.supportedTokens.insert(it.key(), JsonFields::texts(it.value()).value_or(QStringList()));
    const QJsonObject currencies = reply.value(QLatin1String("fiat_currencies")).toObject();
    for (auto it = currencies.begin(); it != currencies.end(); ++it)
        p.currencies.insert(it.key(), FiatCurrency::listFromJson(it.value()));
    return p;
}
