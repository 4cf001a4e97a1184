#include "common/player/plim_balance_check.h"

#include "common/utils/money.h"

namespace PlimBalanceCheck {

std::optional<qint64> rawAmount(const QJsonValue &value)
{
    // Read exactly: a double or a 64-bit integer read of "123.00" would lose
    // digits past 2^53 or refuse the text.
    const std::optional<Money> amount = Money::fromUnitsJson(value, Money::kPlimDecimals);
    return amount ? std::optional<qint64>(amount->units()) : std::nullopt;
}

std::optional<qint64> rawRatePerMinute(const QJsonValue &rate)
{
    const std::optional<Money> perMinute = Money::fromJson(rate, Money::kPlimDecimals);
    return perMinute ? std::optional<qint64>(perMinute->units()) : std::nullopt;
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
    const Money amount = Money::plim(units);
    // Below a millionth of a PLIM the text is in the exponent form ("1.5e-7").
    if (units == 0 || units <= -100 || units >= 100)
        return amount.toPlainText();
    QString digits = QString::number(units < 0 ? -units : units);
    const qsizetype exponent = digits.size() - 1 - Money::kPlimDecimals;
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString text = units < 0 ? QStringLiteral("-") : QString();
    text += digits.at(0);
    if (digits.size() > 1)
        text += QLatin1Char('.') + digits.mid(1);
    return text + QLatin1Char('e') + QString::number(exponent);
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
