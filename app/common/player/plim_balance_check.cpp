#include "common/player/plim_balance_check.h"

#include "common/utils/money.h"

namespace PlimBalanceCheck {

std::optional<Int128> rawAmount(const QJsonValue &value)
{
    // Read exactly: a double or a 64-bit integer read of "123.00" would lose
    // digits past 2^53 or refuse the text.
    const std::optional<Money> amount = Money::fromUnitsJson(value, Money::kPlimDecimals);
    return amount ? std::optional<Int128>(amount->units()) : std::nullopt;
}

std::optional<Int128> rawRatePerMinute(const QJsonValue &rate)
{
    const std::optional<Money> perMinute = Money::fromJson(rate, Money::kPlimDecimals);
    return perMinute ? std::optional<Int128>(perMinute->units()) : std::nullopt;
}

bool exceedsAvailable(const Int128 &rateUnitsPerMinute, const Int128 &balanceUnits, const Int128 &unpaidUnits,
                      qint64 creditedSeconds)
{
    // needed = rate * (L + 1) / 60 and available = B - U, compared times 60.
    // A side past 128 bits lies beyond the other, so its sign decides.
    const std::optional<Int128> left = balanceUnits.minus(unpaidUnits);
    const std::optional<Int128> available60 = left ? left->times(60) : std::nullopt;
    if (!available60)
        return balanceUnits < unpaidUnits;
    const std::optional<Int128> seconds = Int128(creditedSeconds).plus(1);
    const std::optional<Int128> needed60 = seconds ? rateUnitsPerMinute.times(*seconds) : std::nullopt;
    if (!needed60)
        return !rateUnitsPerMinute.isNegative();
    return *needed60 > *available60;
}

QString plimText(const Int128 &units)
{
    const Money amount = Money::plim(units);
    // Below a millionth of a PLIM the text is in the exponent form ("1.5e-7").
    if (units.isZero() || units <= Int128(-100) || units >= Int128(100))
        return amount.toPlainText();
    QString digits = units.toString();
    if (units.isNegative())
        digits.remove(0, 1);
    const qsizetype exponent = digits.size() - 1 - Money::kPlimDecimals;
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString text = units.isNegative() ? QStringLiteral("-") : QString();
    text += digits.at(0);
    if (digits.size() > 1)
        text += QLatin1Char('.') + digits.mid(1);
    return text + QLatin1Char('e') + QString::number(exponent);
}

QString stopMessage(const Int128 &unpaidUnits)
{
    if (unpaidUnits > Int128(0)) {        return QStringLiteral("You have run out PLIM and have unpaid listens or video plays of ") + plimText(unpaidUnits)
            + QStringLiteral(" PLIM. Please purchase more PLIM tokens to continue listening.");
    }
    return QStringLiteral("You have run out PLIM, please purchase more PLIM tokens to continue listening.");
}

} // namespace PlimBalanceCheck
