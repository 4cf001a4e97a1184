#include "components/nfts/view_drop/collectible_price.h"

#include "common/utils/decimal_number.h"

#include <limits>

namespace {

constexpr int kRateDecimals = 10;

qint64 collectiblePricePow10(int n)
{
    qint64 v = 1;
    for (int i = 0; i < n; ++i)
        v *= 10;
    return v;
}

} // namespace

namespace CollectiblePrice {

std::optional<qint64> plimUnits(const QJsonValue &plim)
{
    const std::optional<DecimalNumber> number = DecimalNumber::fromJson(plim);
    if (!number)
        return std::nullopt;
    return number->scaled(8).rounded(0).toInteger();
}

std::optional<qint64> rawUnits(const QJsonValue &raw)
{
    const std::optional<DecimalNumber> number = DecimalNumber::fromJson(raw);
    if (!number)
        return std::nullopt;
    return number->rounded(0).toInteger();
}

std::optional<qint64> rateUnits(const QJsonValue &plimPrice)
{
    const std::optional<DecimalNumber> number = DecimalNumber::fromJson(plimPrice);
    if (!number || number->isZero() || number->isNegative())
        return std::nullopt;
    const std::optional<qint64> units = number->scaled(kRateDecimals).rounded(0).toInteger();
    if (!units || *units <= 0)
        return std::nullopt;
    return units;
}

QString plimFigure(qint64 units, int decimals)
{
    return DecimalNumber::fromInteger(units).scaled(-8).toFixed(decimals, true);
}

QString plimText(const QJsonValue &plim, int decimals)
{
    const std::optional<qint64> units = plimUnits(plim);
    if (!units)
        return QString();
    return QStringLiteral("\u2C63 ") + plimFigure(*units, decimals);
}

std::optional<qint64> usdUnits(qint64 units, const QJsonValue &plimPrice, int decimals)
{
    const std::optional<qint64> rate = rateUnits(plimPrice);
    if (!rate || decimals < 0 || decimals > 18)
        return std::nullopt;
    // units: 10^-8 PLIM; rate: 10^-10 USD per PLIM; product: 10^-18 USD.
    const __int128 product = __int128(units) * __int128(*rate);
    const __int128 divisor = collectiblePricePow10(18 - decimals);
    const bool negative = product < 0;
    const __int128 magnitude = negative ? -product : product;
    __int128 quotient = magnitude / divisor;
    if ((magnitude % divisor) * 2 >= divisor)
        ++quotient;
    if (quotient > __int128(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return negative ? -qint64(quotient) : qint64(quotient);
}

std::optional<QString> usdText(const QJsonValue &plim, const QJsonValue &plimPrice, int decimals)
{
    const std::optional<qint64> units = plimUnits(plim);
    if (!units)
        return std::nullopt;
    const std::optional<qint64> usd = usdUnits(*units, plimPrice, decimals);
    if (!usd)
        return std::nullopt;
    return QStringLiteral("$ ") + DecimalNumber::fromInteger(*usd).scaled(-decimals).toFixed(decimals, true);
}

} // namespace CollectiblePrice
