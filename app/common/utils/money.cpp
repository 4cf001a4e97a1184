#include "common/utils/money.h"

#include <QJsonValue>

#include <algorithm>
#include <limits>

namespace {

using Wide = __int128;

constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max();
constexpr qint64 kMinUnits = std::numeric_limits<qint64>::min();

// 10^n for n in 0..38.
constexpr Wide moneyPow10(int n)
{
    Wide v = 1;
    for (int i = 0; i < n; ++i)
        v *= 10;
    return v;
}

int clampDecimals(int decimals)
{
    return std::clamp(decimals, 0, Money::kMaxDecimals);
}

// value / divisor, halves away from zero; divisor > 0 and below 2^126.
Wide moneyDivideRounded(Wide value, Wide divisor)
{
    Wide quotient = value / divisor;
    Wide rest = value % divisor;
    if (rest < 0)
        rest = -rest;
    if (rest * 2 >= divisor)
        quotient += value < 0 ? -1 : 1;
    return quotient;
}

std::optional<qint64> moneyNarrow(Wide value)
{
    if (value > Wide(kMaxUnits) || value < Wide(kMinUnits))
        return std::nullopt;
    return qint64(value);
}

// The magnitude of `units` split at `decimals` places: whole digits, then
// exactly `decimals` fraction digits.
std::pair<QString, QString> moneyDigits(qint64 units, int decimals)
{
    // Through the unsigned magnitude so that the smallest qint64 has one too.
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    const quint64 scale = quint64(moneyPow10(decimals));
    const QString whole = QString::number(magnitude / scale);
    const QString fraction = decimals > 0
        ? QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0'))
        : QString();
    return {whole, fraction};
}

} // namespace

Money::Money(qint64 units, int decimals) : m_units(units), m_decimals(clampDecimals(decimals)) {}

std::optional<Money> Money::fromDecimal(const DecimalNumber &value, int decimals)
{
    decimals = clampDecimals(decimals);
    const std::optional<qint64> units = value.scaled(decimals).rounded(0).toInteger();
    if (!units)
        return std::nullopt;
    return Money(*units, decimals);
}

std::optional<Money> Money::parse(QStringView text, int decimals)
{
    const std::optional<DecimalNumber> number = DecimalNumber::parse(text);
    if (!number)
        return std::nullopt;
    return fromDecimal(*number, decimals);
}

std::optional<Money> Money::fromJson(const QJsonValue &tokens, int decimals)
{
    const std::optional<DecimalNumber> number = DecimalNumber::fromJson(tokens);
    if (!number)
        return std::nullopt;
    return fromDecimal(*number, decimals);
}

std::optional<Money> Money::fromUnitsJson(const QJsonValue &units, int decimals)
{
    const std::optional<DecimalNumber> number = DecimalNumber::fromJson(units);
    if (!number)
        return std::nullopt;
    const std::optional<qint64> whole = number->rounded(0).toInteger();
    if (!whole)
        return std::nullopt;
    return Money(*whole, decimals);
}

std::optional<Money> Money::rescaled(int decimals) const
{
    decimals = clampDecimals(decimals);
    if (decimals >= m_decimals) {
        qint64 units = 0;
        if (__builtin_mul_overflow(m_units, qint64(moneyPow10(decimals - m_decimals)), &units))
            return std::nullopt;
        return Money(units, decimals);
    }
    const Wide units = moneyDivideRounded(Wide(m_units), moneyPow10(m_decimals - decimals));
    return Money(qint64(units), decimals);
}

std::optional<Money> Money::plus(const Money &other) const
{
    const int decimals = std::max(m_decimals, other.m_decimals);
    const std::optional<Money> a = rescaled(decimals);
    const std::optional<Money> b = other.rescaled(decimals);
    qint64 sum = 0;
    if (!a || !b || __builtin_add_overflow(a->m_units, b->m_units, &sum))
        return std::nullopt;
    return Money(sum, decimals);
}

std::optional<Money> Money::minus(const Money &other) const
{
    const int decimals = std::max(m_decimals, other.m_decimals);
    const std::optional<Money> a = rescaled(decimals);
    const std::optional<Money> b = other.rescaled(decimals);
    qint64 difference = 0;
    if (!a || !b || __builtin_sub_overflow(a->m_units, b->m_units, &difference))
        return std::nullopt;
    return Money(difference, decimals);
}

std::optional<Money> Money::times(qint64 factor) const
{
    qint64 product = 0;
    if (__builtin_mul_overflow(m_units, factor, &product))
        return std::nullopt;
    return Money(product, m_decimals);
}

std::optional<Money> Money::negated() const
{
    if (m_units == kMinUnits)
        return std::nullopt;
    return Money(-m_units, m_decimals);
}

std::optional<Money> Money::valueAt(const Money &rate, int decimals) const
{
    decimals = clampDecimals(decimals);
    // Two 64-bit factors: the product is exact in 128 bits, in units of
    // 10^-(decimals of the amount + decimals of the rate).
    const Wide product = Wide(m_units) * Wide(rate.m_units);
    const int shift = m_decimals + rate.m_decimals - decimals;
    if (shift >= 0) {
        const std::optional<qint64> units = moneyNarrow(moneyDivideRounded(product, moneyPow10(shift)));
        return units ? std::optional<Money>(Money(*units, decimals)) : std::nullopt;
    }
    // More places than the factors have: the product only grows.
    if (!moneyNarrow(product))
        return std::nullopt;
    const std::optional<qint64> units = moneyNarrow(product * moneyPow10(-shift));
    return units ? std::optional<Money>(Money(*units, decimals)) : std::nullopt;
}

int Money::compare(const Money &other) const
{
    const int decimals = std::max(m_decimals, other.m_decimals);
    const Wide a = Wide(m_units) * moneyPow10(decimals - m_decimals);
    const Wide b = Wide(other.m_units) * moneyPow10(decimals - other.m_decimals);
    return a < b ? -1 : (a > b ? 1 : 0);
}

QString Money::toFixed(int places, bool grouping) const
{
    places = std::max(places, 0);
    // Fewer places never overflow; more are zeros written after the digits.
    const Money shown = places < m_decimals ? *rescaled(places) : *this;
    auto [whole, fraction] = moneyDigits(shown.m_units, shown.m_decimals);
    if (grouping) {
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, QLatin1Char(','));
    }
    fraction = fraction.leftJustified(places, QLatin1Char('0'));
    QString out;
    if (shown.m_units < 0)
        out += QLatin1Char('-');
    out += whole;
    if (places > 0)
        out += QLatin1Char('.') + fraction;
    return out;
}

QString Money::toPlainText() const
{
    auto [whole, fraction] = moneyDigits(m_units, m_decimals);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.isEmpty())
        fraction = QStringLiteral("0");
    return (m_units < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + fraction;
}

DecimalNumber Money::toDecimal() const
{
    return DecimalNumber::fromInteger(m_units).scaled(-m_decimals);
}
