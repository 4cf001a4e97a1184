#pragma once
// An amount of money as whole units of 10^-decimals of its token: PLIM at 8
// decimals, other tokens at their own, dollars at the places a figure needs.
// Text is read exactly (through DecimalNumber) and rounded half away from
// zero to the unit; arithmetic is checked and gives none instead of wrapping.
// Units are 128-bit: at 18 decimals 64 bits would hold only 9.22 tokens. A
// price times an amount, and a quotient, are exact in 256 bits before their
// one rounding. No amount ever passes through binary floating point.

#include "common/utils/decimal_number.h"
#include "common/utils/int128.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

class QJsonValue;

class Money {
public:
    static constexpr int kPlimDecimals = 8;
    // A rate (dollars per whole token) is kept to 10 places.
    static constexpr int kRateDecimals = 10;
    // The most places a token has.
    static constexpr int kMaxDecimals = 18;

    Money() = default;
    // `decimals` outside 0..18 is taken as the nearest bound.
    Money(const Int128 &units, int decimals);
    static Money plim(const Int128 &units) { return Money(units, kPlimDecimals); }

    // An exact value as units, rounded half away from zero; none when it
    // does not fit in 128 bits.
    static std::optional<Money> fromDecimal(const DecimalNumber &value, int decimals);
    // Whole tokens in text ("12.5", "1e3", " -0.25 "); none for other text.
    static std::optional<Money> parse(QStringView text, int decimals);
    // Whole tokens as a JSON number or a JSON text holding one; none for
    // null, undefined, booleans, lists, maps and other texts.
    static std::optional<Money> fromJson(const QJsonValue &tokens, int decimals);
    // An amount that already is in units ("amount": 150000000, "150000000",
    // "150000000.0"), to the nearest unit; none as for fromJson.
    static std::optional<Money> fromUnitsJson(const QJsonValue &units, int decimals);

    Int128 units() const { return m_units; }
    // The units where a 64-bit count is all a reader takes; none when they do not fit.
    std::optional<qint64> units64() const { return m_units.toInt64(); }
    int decimals() const { return m_decimals; }
    bool isZero() const { return m_units.isZero(); }
    bool isNegative() const { return m_units.isNegative(); }
    bool isPositive() const { return !m_units.isNegative() && !m_units.isZero(); }

    // The same amount at other decimals: fewer round half away from zero;
    // none when more do not fit.
    std::optional<Money> rescaled(int decimals) const;
    // Sums and differences at the larger of the two decimals; none on overflow.
    std::optional<Money> plus(const Money &other) const;
    std::optional<Money> minus(const Money &other) const;
    std::optional<Money> times(const Int128 &factor) const;
    // This amount × numerator / denominator at its own decimals, rounded as
    // asked; none for a zero denominator or on overflow.
    std::optional<Money> scaledBy(const Int128 &numerator, const Int128 &denominator,
                                  Int128::Rounding rounding = Int128::Rounding::HalfAwayFromZero) const;
    std::optional<Money> negated() const;
    // The value of this amount at `rate` per whole token, in units of
    // 10^-`decimals` of the rate's currency, rounded half away from zero;
    // none when it does not fit.
    std::optional<Money> valueAt(const Money &rate, int decimals) const;
    // This amount divided by `divisor` (an amount of tokens per price, or
    // any ratio of two amounts), in units of 10^-`decimals`, rounded as
    // asked; none for a zero divisor and when it does not fit.
    std::optional<Money> dividedBy(const Money &divisor, int decimals,
                                   Int128::Rounding rounding = Int128::Rounding::HalfAwayFromZero) const;

    // Negative, zero or positive as this amount is below, equal to or above
    // `other`, whatever the decimals of each.
    int compare(const Money &other) const;
    // Same units at the same decimals.
    bool operator==(const Money &other) const = default;

    // Exactly `places` decimals (rounded half away from zero when the amount
    // has more), with "," between groups of three integer digits when asked:
    // "1,234.50".
    QString toFixed(int places, bool grouping = false) const;
    // The shortest exact text; a whole amount keeps ".0" ("100.0", "0.3").
    QString toPlainText() const;
    DecimalNumber toDecimal() const;

private:
    Int128 m_units;
    int m_decimals = 0;
};
