#pragma once
// Token trading as typed values, read once from the platform's replies: the
// services offered for buying, selling and swapping, the exchanges, the
// provider's fiat currencies and payment methods, a price quote and the swap
// route. Every amount and rate is Money; a rate or price that is missing,
// zero or not finite is unknown and never divides anything. The arithmetic
// of the trading screens (conversions both ways, the minimum to receive)
// lives here, in integer units.

#include "common/utils/money.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace TradeValues {
// The providers the client knows, by the platform's names.
inline const QString kStripe = QStringLiteral("stripe");
inline const QString kBanxa = QStringLiteral("banxa");
inline const QString kC14 = QStringLiteral("c14");
inline const QString kIndacoin = QStringLiteral("indacoin");
inline const QString kSaucerSwap = QStringLiteral("saucerswap");
bool isKnownSellProvider(const QString &name);

// Fiat amounts and limits are kept to this many places.
inline constexpr int kFiatDecimals = 8;

// `amount` ÷ `divisor` in units of 10^-`decimals`: rounded half away from
// zero, or towards zero when `roundDown`. None for a zero divisor or when
// the result does not fit.
std::optional<Money> divided(const Money &amount, const Money &divisor, int decimals, bool roundDown = false);
// `amount` of one token as the other, through their dollar prices, at the
// other's decimals (rounded half away from zero). None when a price is unknown.
std::optional<Money> convertByPrice(const Money &amount, const std::optional<Money> &fromPriceUsd,
                                    const std::optional<Money> &toPriceUsd, int toDecimals);
// What a swap may give at the least: `quote` less `slippageTenths` tenths of a
// percent (5..500), rounded down to the token's unit.
std::optional<Money> minimumToReceive(const Money &quote, int slippageTenths);
// A positive rate from a JSON number or numeric text; none for zero, null,
// negative or unreadable values.
std::optional<Money> positiveRate(const QJsonValue &value, int decimals = Money::kRateDecimals);
// Text with thousands separators and exactly `places` decimals; empty for none.
QString grouped(const std::optional<Money> &amount, int places);
} // namespace TradeValues

// One reply of the buy, sell or swap services: the names in display order,
// their logos and web addresses, and the reply itself for the screen it opens.
struct TradeServices {
    QJsonObject reply;
    QStringList services;
    QMap<QString, QString> logos;
    QMap<QString, QString> websiteUrls;
    bool loaded = false;

    // `listKey`: "allowed_buy_plim_services", "allowed_sell_plim_services" or "allowed_swap_services".
    static TradeServices fromJson(const QJsonObject &reply, QLatin1String listKey);
};

struct TradeExchange {
    QString name;
    QString logo;
    bool enabled = false;
    QString link;
    static QList<TradeExchange> listFromJson(const QJsonValue &list);
};

// A provider's fiat currency; `rate` is the price of one PLIM in it.
struct FiatCurrency {
    QString code;
    std::optional<Money> rate;
    static QList<FiatCurrency> listFromJson(const QJsonValue &list);
};

struct BanxaPaymentMethod {
    QString id;
    QString name;
    QStringList supportedCoins;
    std::optional<Money> minLimit;
    std::optional<Money> maxLimit;
    static BanxaPaymentMethod fromJson(const QJsonObject &map);
    static QList<BanxaPaymentMethod> listFromJson(const QJsonValue &list);
};

// One price of a quote for one unit.
struct BanxaPrice {
    QString paymentMethodId;
    std::optional<Money> coinAmount;
    std::optional<Money> fiatAmount;
    std::optional<Money> spotPriceIncludingFee;
    // The first price of `prices` for `methodId`.
    static std::optional<BanxaPrice> forMethod(const QJsonValue &prices, const QString &methodId);
};

// The rates and token limits two quotes give: token per fiat unit and fiat per token.
struct BanxaRates {
    std::optional<Money> tokensPerFiat;
    std::optional<Money> fiatPerToken;
    std::optional<Money> tokenMinLimit;
    std::optional<Money> tokenMaxLimit;
    // Both quotes as they came (a failed one as none); the second missing or
    // zero is replaced by the inverse of the first.
    static BanxaRates fromQuotes(const std::optional<BanxaPrice> &fiatToToken, bool tokenToFiatSucceeded,
                                 const std::optional<BanxaPrice> &tokenToFiat, const std::optional<Money> &fiatMin,
                                 const std::optional<Money> &fiatMax);
};

// The exchange's route for a pair.
struct SwapRoute {
    QString swapVersion;
    QStringList path;
    QString feePercentText;
    std::optional<Money> feePercent;
    static SwapRoute fromJson(const QJsonObject &reply);
};

// A token a swap menu offers: an exchange entry, with the wallet's name for
// it on the From side. Default-made, it is no choice (empty id).
struct SwapTokenOption {
    Q_GADGET
    QML_VALUE_TYPE(swapTokenOption)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString searchText READ searchText CONSTANT)
    Q_PROPERTY(bool isChosen READ isChosen CONSTANT)

public:
    QString id;
    QString name;
    QString symbol;
    QString icon;

    // The menu's text: a named token by name and symbol, the others by symbol and id.
    QString label() const;
    // The text a search matches: name, symbol and id.
    QString searchText() const;
    bool isChosen() const { return !id.isEmpty(); }

    static SwapTokenOption of(const QString &id, const QString &name, const QString &symbol, const QString &icon);
    bool operator==(const SwapTokenOption &) const = default;
};

// The billing address the platform holds for the user.
struct BillingAddress {
    Q_GADGET
    QML_VALUE_TYPE(billingAddress)
    Q_PROPERTY(QString city MEMBER city CONSTANT)
    Q_PROPERTY(QString line1 MEMBER line1 CONSTANT)
    Q_PROPERTY(QString line2 MEMBER line2 CONSTANT)
    Q_PROPERTY(QString district MEMBER district CONSTANT)
    Q_PROPERTY(QString postalCode MEMBER postalCode CONSTANT)

public:
    QString country;
    QString city;
    QString line1;
    QString line2;
    QString district;
    QString postalCode;

    static BillingAddress fromJson(const QJsonObject &map);
    bool operator==(const BillingAddress &) const = default;
};

// What the buy and sell screens read of the services reply they open with:
// the billing address, the countries offered, each provider's support
// contact, the tokens each sells and the fiat currencies each takes.
struct FiatPlatforms {
    BillingAddress billing;
    QStringList countries;
    QMap<QString, QString> support;
    QMap<QString, QStringList> supportedTokens;
    QMap<QString, QList<FiatCurrency>> currencies;

    static FiatPlatforms fromJson(const QJsonObject &reply);
};
