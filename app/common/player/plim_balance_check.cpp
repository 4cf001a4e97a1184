#include "common/player/plim_balance_check.h"

#include "ff/value_text.h"

#include <cmath>

namespace PlimBalanceCheck {

namespace {

std::optional<qint64> roundedUnits(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return std::nullopt;
    return qint64(std::llround(value));
}

std::optional<double> numberOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return ValueText::toReal(value.toString());
    return std::nullopt;
}

} // namespace

std::optional<qint64> rawAmount(const QJsonValue &value)
{
    if (value.isString()) {
        // Whole numbers as text keep every digit.
        bool ok = false;
        const qint64 whole = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return whole;
    }
    const std::optional<double> number = numberOf(value);
    return number ? roundedUnits(*number) : std::nullopt;
}

std::optional<qint64> rawRatePerMinute(const QJsonValue &rate)
{
    const std::optional<double> number = numberOf(rate);
    return number ? roundedUnits(*number * double(kUnitsPerPlim)) : std::nullopt;
}

bool exceedsAvailable(qint64 rateUnitsPerMinute, qint64 balanceUnits, qint64 unpaidUnits, qint64 creditedSeconds)
{
    // needed = rate * (L + 1) / 60 and available = B - U, compared times 60.
    const __int128 needed60 = __int128(rateUnitsPerMinute) * (__int128(creditedSeconds) + 1);
    const __int128 available60 = (__int128(balanceUnits) - __int128(unpaidUnits)) * 60;
    return needed60 > available60;
}

QString plimText(qint64 units)
{
    return ValueText::ofReal(double(units) / double(kUnitsPerPlim));
}

QString stopMessage(qint64 unpaidUnits)
{
    if (unpaidUnits > 0) {
        return QStringLiteral("You have run out PLIM and have unpaid listens or video plays of ") + plimText(unpaidUnits)
            + QStringLiteral(" PLIM. Please purchase more PLIM tokens to continue listening.");
    }
    return QStringLiteral("You have run out PLIM, please purchase more PLIM tokens to continue listening.");
}

} // namespace PlimBalanceCheck
