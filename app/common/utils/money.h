#pragma once
// An amount of money as whole units of 10^-decimals of its token: PLIM at 8
// decimals, other tokens at their own, dollars at the places a figure needs.
// Text is read exactly (through DecimalNumber) and rounded half away from
// zero to the unit; arithmetic is checked and gives none instead of wrapping;
// a price times an amount is computed in 128 bits. No amount ever passes
// through binary floating point.

#include "common/utils/decimal_number.h"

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
    // 10^18 is the largest power of ten a 64-bit unit count can scale by.
    static constexpr int kMaxDecimals = 18;

    Money() = default;
    // `decimals` outside 0..18 is taken as the nearest bound.
    Money(qint64 units, int decimals);
    static Money plim(qint64 units) { return Money(units, kPlimDecimals); }

    // An exact value as units, rounded half away from zero; none when it
    // does not fit in 64 bits.
    static std::optional<Money> fromDecimal(const DecimalNumber &value, int decimals);
    // Whole tokens in text ("12.5", "1e3", " -0.25 "); none for other text.
    static std::optional<Money> parse(QStringView text, int decimals);
    // Whole tokens as a JSON number or a JSON text holding one; none for
    // null, undefined, booleans, lists, maps and other texts.
    static std::optional<Money> fromJson(const QJsonValue &tokens, int decimals);
    // An amount that already is in units ("amount": 150000000, "150000000",
    // "150000000.0"), to the nearest unit; none as for fromJson.
    static std::optional<Money> fromUnitsJson(const QJsonValue &units, int decimals);

    qint64 units() const { return m_units; }
    int decimals() const { return m_decimals; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    bool isPositive() const { return m_units > 0; }

    // The same amount at other decimals: fewer round half away from zero;
    // none when more do not fit.
    std::optional<Money> rescaled(int decimals) const;
    // Sums and differences at the larger of the two decimals; none on overflow.
    std::optional<Money> plus(const Money &other) const;
    std::optional<Money> minus(const Money &other) const;
    std::optional<Money> times(qint64 factor) const;
    std::optional<Money> negated() const;
    // The value of this amount at `rate` per whole token, in units of
    // 10^-`decimals` of the rate's currency, rounded half away from zero;
    // none when it does not fit.
    std::optional<Money> valueAt(const Money &rate, int decimals) const;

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
    qint64 m_units = 0;
    int m_decimals = 0;
};
