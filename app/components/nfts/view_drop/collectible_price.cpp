/*
 * Reads PLIM amounts into integer units and formats them, or their dollar value, with the currency
 * sign in front. The overloads taking JSON parse it and pass the result to those taking Money, so
 * both give the same figure. An unreadable amount ends as an empty PLIM text or as no dollar text.
 */
#include "components/nfts/view_drop/collectible_price.h"

#include "common/models/wallet_values.h"
#include "common/utils/money.h"

namespace CollectiblePrice {

std::optional<Int128> plimUnits(const QJsonValue &plim)
{
    const std::optional<Money> amount = Money::fromJson(plim, Money::kPlimDecimals);
    return amount ? std::optional<Int128>(amount->units()) : std::nullopt;
}

std::optional<Int128> rawUnits(const QJsonValue &raw)
{
    const std::optional<Money> amount = Money::fromUnitsJson(raw, Money::kPlimDecimals);
    return amount ? std::optional<Int128>(amount->units()) : std::nullopt;
}

QString plimFigure(const Int128 &units, int decimals)
{
    return Money::plim(units).toFixed(decimals, true);
}

QString plimText(const QJsonValue &plim, int decimals)
{
    return plimText(Money::fromJson(plim, Money::kPlimDecimals), decimals);
}

QString plimText(const std::optional<Money> &plim, int decimals)
{
    // The caller's Money may have another scale. plimFigure reads units as 10^-8 PLIM, so the
    // amount is rescaled first.
    const std::optional<Money> amount = plim ? plim->rescaled(Money::kPlimDecimals) : std::nullopt;
    if (!amount)
        return QString();
    return QStringLiteral("\u2C63 ") + plimFigure(amount->units(), decimals);
}

std::optional<Int128> usdUnits(const Int128 &units, const std::optional<Money> &plimPrice, int decimals)
{
    const std::optional<Money> rate = WalletValues::usableRate(plimPrice);
    // The number of places is checked before valueAt, as it sets the scale of the result.
    if (!rate || decimals < 0 || decimals > Money::kMaxDecimals)
        return std::nullopt;
    const std::optional<Money> usd = Money::plim(units).valueAt(*rate, decimals);
    return usd ? std::optional<Int128>(usd->units()) : std::nullopt;
}

std::optional<QString> usdText(const QJsonValue &plim, const std::optional<Money> &plimPrice, int decimals)
{
    return usdText(Money::fromJson(plim, Money::kPlimDecimals), plimPrice, decimals);
}

std::optional<QString> usdText(const std::optional<Money> &plim, const std::optional<Money> &plimPrice, int decimals)
{
    const std::optional<Money> amount = plim ? plim->rescaled(Money::kPlimDecimals) : std::nullopt;
    if (!amount)
        return std::nullopt;
    const std::optional<Int128> usd = usdUnits(amount->units(), plimPrice, decimals);
    if (!usd)
        return std::nullopt;
    // The units must be read back at the scale usdUnits used: 250 with two decimals is "$ 2.50".
    return QStringLiteral("$ ") + Money(*usd, decimals).toFixed(decimals, true);
}

} // namespace CollectiblePrice
