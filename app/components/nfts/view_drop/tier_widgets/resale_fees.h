#pragma once
// The listing fee of a resale: the platform quotes it in HBAR per copy; it
// becomes dollars at the HBAR rate and PLIM at the PLIM rate, all in whole
// units (Money), never through binary floating point. A rate (dollars per
// whole token) that is missing or not above zero leaves what depends on it
// unknown.

#include "common/utils/money.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace ResaleFees {

// Dollars are kept to 8 places; shown to 4.
constexpr int kUsdDecimals = 8;

struct Fee {
    std::optional<Money> usd;
    std::optional<Money> plim;
};

// The quoted HBAR cost (a number or a numeric text) at 8 places; none otherwise.
std::optional<Money> hbarCost(const QJsonValue &quote);
// `hbar` at the two rates.
Fee convert(const Money &hbar, const std::optional<Money> &hbarPrice, const std::optional<Money> &plimPrice);
// `fee` for `copies` copies; what was unknown stays unknown, and so does
// what overflows.
Fee times(const Fee &fee, qint64 copies);
// Dollars at `plimPrice` as PLIM units; none when the rate is unknown or the
// result does not fit.
std::optional<Money> plimOfUsd(const Money &usd, const std::optional<Money> &plimPrice);

// "1,234.5000" at 4 places, or "unknown".
QString text(const std::optional<Money> &amount, int places = 4);

} // namespace ResaleFees
