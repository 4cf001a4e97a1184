#pragma once
// Collectible prices as the drop pages show them. Tier, listing and auction
// prices come in whole PLIM with decimals ("12.5"); they are turned into
// integer units of 10^-8 PLIM once, and every figure shown (PLIM and its
// dollar value) is computed from those units, so no amount goes through
// binary floating point and no dollar line is made from a missing or zero
// rate.

#include "common/utils/money.h"

#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace CollectiblePrice {

constexpr qint64 kUnitsPerPlim = 100000000;

// A PLIM amount in whole tokens (a JSON number or numeric text) as units of
// 10^-8, rounded half away from zero; none for anything else or out of range.
std::optional<Int128> plimUnits(const QJsonValue &plim);
// A raw amount that already is in units (a bid's "amount").
std::optional<Int128> rawUnits(const QJsonValue &raw);

// "1,234.50": units as PLIM with thousands separators and `decimals` places.
QString plimFigure(const Int128 &units, int decimals);
// "Ᵽ " + plimFigure; "" when the amount is not a number.
QString plimText(const QJsonValue &plim, int decimals);
// The same for an amount already read (PLIM at 10^-8).
QString plimText(const std::optional<Money> &plim, int decimals);
// "$ " + the dollar value of the amount at `plimPrice`, `decimals` places;
// none when either is unknown or the rate is zero.
std::optional<QString> usdText(const QJsonValue &plim, const std::optional<Money> &plimPrice, int decimals);
std::optional<QString> usdText(const std::optional<Money> &plim, const std::optional<Money> &plimPrice, int decimals);
// The dollar value of `units` in units of 10^-`decimals` dollars (rounded
// half away from zero); none without a usable rate or when it does not fit.
std::optional<Int128> usdUnits(const Int128 &units, const std::optional<Money> &plimPrice, int decimals);

} // namespace CollectiblePrice
