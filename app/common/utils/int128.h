#pragma once
// A signed 128-bit integer held in two 64-bit halves, for token amounts at up
// to 18 decimals (64 bits hold only 9.22 tokens at 18 places). It is written
// out rather than taken from the compiler because MSVC has no 128-bit integer
// type: one implementation on every platform, the same results everywhere.
// Every operation that can overflow is checked and gives none instead of
// wrapping.

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

class Int128 {
public:
    // How a quotient that is not whole is brought to an integer.
    enum class Rounding {
        HalfAwayFromZero,
        Down, // towards minus infinity: never more than the exact value
        TowardZero,
    };

    constexpr Int128() = default;
    constexpr Int128(qint64 value) : m_high(value < 0 ? ~quint64(0) : 0), m_low(quint64(value)) {}
    // Two's complement halves.
    static constexpr Int128 fromHalves(quint64 high, quint64 low)
    {
        Int128 v;
        v.m_high = high;
        v.m_low = low;
        return v;
    }
    static constexpr Int128 max() { return fromHalves(~quint64(0) >> 1, ~quint64(0)); }
    static constexpr Int128 min() { return fromHalves(quint64(1) << 63, 0); }
    // 10^n for n in 0..38; none outside.
    static std::optional<Int128> pow10(int n);

    constexpr quint64 high() const { return m_high; }
    constexpr quint64 low() const { return m_low; }
    constexpr bool isNegative() const { return (m_high >> 63) != 0; }
    constexpr bool isZero() const { return m_high == 0 && m_low == 0; }

    // The value when it fits in 64 bits.
    std::optional<qint64> toInt64() const;
    // The nearest double (for display and charts only; amounts never pass through it).
    double toDouble() const;
    // Decimal digits with a leading "-" when negative.
    QString toString() const;
    // An optional sign and decimal digits, nothing else; none when it does not fit.
    static std::optional<Int128> fromString(QStringView text);

    std::optional<Int128> plus(const Int128 &other) const;
    std::optional<Int128> minus(const Int128 &other) const;
    std::optional<Int128> times(const Int128 &other) const;
    std::optional<Int128> negated() const;
    // Quotient and remainder truncated towards zero (the remainder has the
    // sign of this value); none for a zero divisor and for min() / -1.
    std::optional<Int128> dividedBy(const Int128 &divisor) const;
    std::optional<Int128> remainder(const Int128 &divisor) const;

    // (a × b) / (c × d), exact in 256 bits before the one rounding; none for
    // a zero divisor and when the result does not fit.
    static std::optional<Int128> ratio(const Int128 &a, const Int128 &b, const Int128 &c, const Int128 &d,
                                       Rounding rounding);

    friend constexpr bool operator==(const Int128 &, const Int128 &) = default;
    friend constexpr std::strong_ordering operator<=>(const Int128 &a, const Int128 &b)
    {
        if (a.m_high != b.m_high)
            return qint64(a.m_high) < qint64(b.m_high) ? std::strong_ordering::less : std::strong_ordering::greater;
        return a.m_low <=> b.m_low;
    }

private:
    quint64 m_high = 0;
    quint64 m_low = 0;
};

Q_DECLARE_METATYPE(Int128)
