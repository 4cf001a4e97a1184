/*
 * Turns a quoted HBAR cost into dollars and from there into PLIM, with absent values standing for
 * unknown amounts. convert() chains the two steps, so a missing HBAR rate leaves both amounts
 * unknown and a missing PLIM rate just the second. times() and text() carry the unknown through to
 * the display.
 */
#include "components/nfts/view_drop/tier_widgets/resale_fees.h"

#include "common/models/wallet_values.h"

namespace {

// The division below counts in units of the rate's 10 places.
std::optional<Money> rate(const std::optional<Money> &price)
{
    const std::optional<Money> usable = WalletValues::usableRate(price);
    return usable ? usable->rescaled(Money::kRateDecimals) : std::nullopt;
}

} // namespace

namespace ResaleFees {

std::optional<Money> hbarCost(const QJsonValue &quote)
{
    const std::optional<Money> cost = Money::fromJson(quote, Money::kPlimDecimals);
    // A quote of zero is kept as a valid fee; a negative one counts as no quote.
    if (!cost || cost->isNegative())
        return std::nullopt;
    return cost;
}

std::optional<Money> plimOfUsd(const Money &usd, const std::optional<Money> &plimPrice)
{
    // For example, 1 dollar at 0.03 dollars per PLIM gives 33.33333333 PLIM.
    const std::optional<Money> perPlim = rate(plimPrice);
    if (!perPlim)
        return std::nullopt;
    // PLIM = dollars / (dollars per PLIM), at 8 places, rounded half away from zero.
    return usd.dividedBy(*perPlim, Money::kPlimDecimals);
}

Fee convert(const Money &hbar, const std::optional<Money> &hbarPrice, const std::optional<Money> &plimPrice)
{
    Fee fee;
    if (const std::optional<Money> perHbar = rate(hbarPrice))
        fee.usd = hbar.valueAt(*perHbar, kUsdDecimals);
    // PLIM is taken from the dollars already rounded to 8 places.
    if (fee.usd)
        fee.plim = plimOfUsd(*fee.usd, plimPrice);
    return fee;
}

Fee times(const Fee &fee, qint64 copies)
{
    Fee out;
    if (fee.usd)
        out.usd = fee.usd->times(copies);
    if (fee.plim)
        out.plim = fee.plim->times(copies);
    return out;
}

QString text(const std::optional<Money> &amount, int places)
{
    return amount ? amount->toFixed(places, true) : QStringLiteral("unknown");
}

} // namespace ResaleFees
