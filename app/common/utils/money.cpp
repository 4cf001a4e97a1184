/*
 * Keeps money as a whole count of units plus a number of decimals, and does checked arithmetic on
 * the pair. Text and JSON pass through a decimal number and are rounded once to units. Sums,
 * differences and comparisons first bring both sides to the larger decimals, while a value at a
 * rate and a quotient fold the decimals into one power-of-ten shift. A count that does not fit in
 * 128 bits comes back as an empty optional, so callers must test the result before using it.
 */
#include "common/utils/money.h"

#include <QJsonValue>

#include <algorithm>

namespace {

using Rounding = Int128::Rounding;

// 10^n for n in 0..38.
Int128 moneyPow10(int n)
{
    // Dereferenced unchecked, so n must stay in range; with decimals clamped to 18 the largest
    // shift used here is 18 + 18 = 36.
    return *Int128::pow10(n);
}

int clampDecimals(int decimals)
{
    return std::clamp(decimals, 0, Money::kMaxDecimals);
}

// The magnitude of `units` split at `decimals` places: whole digits, then
// exactly `decimals` fraction digits.
std::pair<QString, QString> moneyDigits(const Int128 &units, int decimals)
{
    // Dropping the sign from the text avoids negating the count, which can fail. Padding to one
    // digit more than `decimals` leaves at least one whole digit: 5 units at 2 decimals become
    // "005", split into "0" and "05".
    QString digits = units.toString();
    if (units.isNegative())
        digits.remove(0, 1);
    digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    return {digits.left(digits.size() - decimals), digits.right(decimals)};
}

} // namespace

// Clamping changes only the decimals; the count of units is stored as given, not rescaled.
Money::Money(const Int128 &units, int decimals) : m_units(units), m_decimals(clampDecimals(decimals)) {}

std::optional<Money> Money::fromDecimal(const DecimalNumber &value, int decimals)
{
    decimals = clampDecimals(decimals);
    // Moves the point before rounding, so the count is whole: 12.5 at 8 decimals becomes
    // 1250000000 units.
    const std::optional<Int128> units = value.scaled(decimals).rounded(0).toInt128();
    if (!units)
        return std::nullopt;
    return Money(*units, decimals);
}

// Text that is no number and a number too large for the units both give none, so a caller cannot
// tell them apart.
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
    // No scaling here, unlike fromJson: 150000000 at 8 decimals is 1.5 tokens, not 150000000
    // tokens.
    const std::optional<Int128> whole = number->rounded(0).toInt128();
    if (!whole)
        return std::nullopt;
    return Money(*whole, decimals);
}

std::optional<Money> Money::rescaled(int decimals) const
{
    decimals = clampDecimals(decimals);
    // Equal decimals take this branch too and multiply by 10^0 = 1, which leaves the count as it
    // is.
    if (decimals >= m_decimals) {
        const std::optional<Int128> units = m_units.times(moneyPow10(decimals - m_decimals));
        return units ? std::optional<Money>(Money(*units, decimals)) : std::nullopt;
    }
    // Fewer places only shrink the count: never none.
    return Money(*Int128::ratio(m_units, 1, moneyPow10(m_decimals - decimals), 1, Rounding::HalfAwayFromZero),
                 decimals);
}

std::optional<Money> Money::plus(const Money &other) const
{
    // The larger decimals lose no digits on either side: 1.5 (15 at 1) plus 0.25 (25 at 2) is 150
    // + 25 = 175 at 2, or 1.75. None comes from a failed rescale as well as from a failed sum.
    const int decimals = std::max(m_decimals, other.m_decimals);
    const std::optional<Money> a = rescaled(decimals);
    const std::optional<Money> b = other.rescaled(decimals);
    const std::optional<Int128> sum = a && b ? a->m_units.plus(b->m_units) : std::nullopt;
    return sum ? std::optional<Money>(Money(*sum, decimals)) : std::nullopt;
}

std::optional<Money> Money::minus(const Money &other) const
{
    const int decimals = std::max(m_decimals, other.m_decimals);
    const std::optional<Money> a = rescaled(decimals);
    const std::optional<Money> b = other.rescaled(decimals);
    const std::optional<Int128> difference = a && b ? a->m_units.minus(b->m_units) : std::nullopt;
    return difference ? std::optional<Money>(Money(*difference, decimals)) : std::nullopt;
}

std::optional<Money> Money::times(const Int128 &factor) const
{
    const std::optional<Int128> product = m_units.times(factor);
    return product ? std::optional<Money>(Money(*product, m_decimals)) : std::nullopt;
}

std::optional<Money> Money::scaledBy(const Int128 &numerator, const Int128 &denominator, Int128::Rounding rounding) const
{
    // Multiplies before dividing, so only the final quotient is rounded: 250 units × 1 / 3 is
    // 83.33, kept as 83.
    const std::optional<Int128> units = Int128::ratio(m_units, numerator, denominator, 1, rounding);
    return units ? std::optional<Money>(Money(*units, m_decimals)) : std::nullopt;
}

std::optional<Money> Money::negated() const
{
    const std::optional<Int128> units = m_units.negated();
    return units ? std::optional<Money>(Money(*units, m_decimals)) : std::nullopt;
}

std::optional<Money> Money::valueAt(const Money &rate, int decimals) const
{
    decimals = clampDecimals(decimals);
    // The product is in units of 10^-(decimals of the amount + decimals of the rate).
    const int shift = m_decimals + rate.m_decimals - decimals;
    std::optional<Int128> units;
    // For example, 2.5 (25 at 1) at a rate of 0.30 (30 at 2) gives 750 in thousandths; asked for 2
    // decimals the shift is 1, and 750 / 10 = 75 is 0.75.
    if (shift >= 0) {
        units = Int128::ratio(m_units, rate.m_units, moneyPow10(shift), 1, Rounding::HalfAwayFromZero);
    } else {
        // More places than the factors have: the product only grows.
        const std::optional<Int128> product = m_units.times(rate.m_units);
        units = product ? product->times(moneyPow10(-shift)) : std::nullopt;
    }
    return units ? std::optional<Money>(Money(*units, decimals)) : std::nullopt;
}

std::optional<Money> Money::dividedBy(const Money &divisor, int decimals, Int128::Rounding rounding) const
{
    decimals = clampDecimals(decimals);
    // (a·10^-da)/(d·10^-dd) in units of 10^-decimals is a·10^(decimals+dd-da)/d;
    // the shift lies within ±36, so each power of ten fits.
    const int shift = decimals + divisor.m_decimals - m_decimals;
    // A negative shift moves the power of ten to the denominator, so no fractional factor is
    // needed. For example, 1.00 (100 at 2) divided by 0.4 (4 at 1) at 3 decimals has shift 2: 100
    // × 100 / 4 = 2500, which is 2.500.
    const std::optional<Int128> units = shift >= 0
        ? Int128::ratio(m_units, moneyPow10(shift), divisor.m_units, 1, rounding)
        : Int128::ratio(m_units, 1, divisor.m_units, moneyPow10(-shift), rounding);
    return units ? std::optional<Money>(Money(*units, decimals)) : std::nullopt;
}

// Compares amounts, unlike ==, which also wants equal decimals: 1.5 at 1 decimal and 1.50 at 2
// compare as 0 but are not ==.
int Money::compare(const Money &other) const
{
    const int decimals = std::max(m_decimals, other.m_decimals);
    const std::optional<Money> a = rescaled(decimals);
    const std::optional<Money> b = other.rescaled(decimals);
    // Only one side is scaled up; when it no longer fits it lies beyond
    // every 128-bit count, so its sign decides.
    if (!a)
        return isNegative() ? -1 : 1;
    // The signs are reversed here because it is the other amount that lies out of range: if that
    // one is hugely negative, this one is above it.
    if (!b)
        return other.isNegative() ? 1 : -1;
    const std::strong_ordering order = a->m_units <=> b->m_units;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

QString Money::toFixed(int places, bool grouping) const
{
    places = std::max(places, 0);
    // Fewer places never overflow; more are zeros written after the digits.
    const Money shown = places < m_decimals ? *rescaled(places) : *this;
    auto [whole, fraction] = moneyDigits(shown.m_units, shown.m_decimals);
    if (grouping) {
        // Works from the right, so an inserted comma does not move the places still to come:
        // "1234567" becomes "1234,567", then "1,234,567".
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, QLatin1Char(','));
    }
    fraction = fraction.leftJustified(places, QLatin1Char('0'));
    QString out;
    // The sign is taken after rounding, so -0.004 at 2 places reads "0.00" and not "-0.00".
    if (shown.isNegative())
        out += QLatin1Char('-');
    out += whole;
    if (places > 0)
        out += QLatin1Char('.') + fraction;
    return out;
}

QString Money::toPlainText() const
{
    // 150000000 units at 8 decimals split into "1" and "50000000", which trims to "1.5".
    auto [whole, fraction] = moneyDigits(m_units, m_decimals);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.isEmpty())
        fraction = QStringLiteral("0");
    return (isNegative() ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + fraction;
}

DecimalNumber Money::toDecimal() const
{
    return DecimalNumber::fromInteger(m_units).scaled(-m_decimals);
}
