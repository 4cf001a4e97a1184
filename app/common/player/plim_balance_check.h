#pragma once
// Whether the PLIM balance covers more listening, in whole units of 10^-8
// PLIM: the platform's balance and unpaid amount are such units already, and
// the per-minute rate is converted once, so no amount is ever rounded twice
// and an exact balance is never refused by a floating-point error.

#include "common/utils/int128.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace PlimBalanceCheck {

// Units of 10^-8 PLIM in one PLIM.
constexpr qint64 kUnitsPerPlim = 100000000;

// A raw amount as the platform gives it: a number (to the nearest unit) or a
// text holding one; none for anything else.
std::optional<Int128> rawAmount(const QJsonValue &value);
// A rate in whole PLIM per minute (a number or a numeric text) as units per minute.
std::optional<Int128> rawRatePerMinute(const QJsonValue &rate);

// The cost of `creditedSeconds` plus one more second at the rate is more than
// the balance less the unpaid amount.
bool exceedsAvailable(const Int128 &rateUnitsPerMinute, const Int128 &balanceUnits, const Int128 &unpaidUnits,
                      qint64 creditedSeconds);

// The notice of the stop: with unpaid listens it names the amount owed.
QString stopMessage(const Int128 &unpaidUnits);
// An amount in PLIM as its shortest decimal text ("0.5", "12.0", "1e-7").
QString plimText(const Int128 &units);

} // namespace PlimBalanceCheck
