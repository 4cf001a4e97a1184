/*
 * Implements signed 128-bit arithmetic that reports overflow as an empty optional instead of
 * wrapping. Addition and subtraction work directly on the two's complement halves. Multiplication,
 * division and text conversion take magnitudes apart into 64-bit limbs, compute without a sign,
 * and go back through fromMagnitude, which does the range check. Because intermediate products
 * have up to 256 bits, ratio can multiply and divide in one step without losing high bits.
 */
#include "common/utils/int128.h"

#include <array>
#include <cmath>

namespace {

// An unsigned integer of N 64-bit limbs, least significant first.
template <std::size_t N>
using Limbs = std::array<quint64, N>;

// The full 128-bit product of two 64-bit values, through 32-bit pieces.
void multiply64(quint64 a, quint64 b, quint64 &high, quint64 &low)
{
    const quint64 aLow = a & 0xFFFFFFFFu;
    const quint64 aHigh = a >> 32;
    const quint64 bLow = b & 0xFFFFFFFFu;
    const quint64 bHigh = b >> 32;
    const quint64 ll = aLow * bLow;
    const quint64 lh = aLow * bHigh;
    const quint64 hl = aHigh * bLow;
    const quint64 hh = aHigh * bHigh;
    // Adds three values below 2^32, so it cannot overflow; its upper half is the carry into
    // `high`.
    const quint64 middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    low = (middle << 32) | (ll & 0xFFFFFFFFu);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

// Schoolbook multiplication, one row per limb of `a`. N + M limbs always hold the full product, so
// nothing is cut off here and overflow is judged later by the caller.
template <std::size_t N, std::size_t M>
Limbs<N + M> multiply(const Limbs<N> &a, const Limbs<M> &b)
{
    Limbs<N + M> out{};
    for (std::size_t i = 0; i < N; ++i) {
        quint64 carry = 0;
        for (std::size_t j = 0; j < M; ++j) {
            quint64 high = 0;
            quint64 low = 0;
            multiply64(a[i], b[j], high, low);
            // out[i + j] + low + carry, with the carries into high (never past 2^64).
            quint64 sum = out[i + j] + low;
            // An unsigned sum smaller than one of its operands has wrapped, which means a carry of
            // 1.
            high += sum < low ? 1 : 0;
            const quint64 withCarry = sum + carry;
            high += withCarry < sum ? 1 : 0;
            out[i + j] = withCarry;
            carry = high;
        }
        // Plain assignment is enough: earlier rows reached only up to out[i + M - 1], so this limb
        // is still zero.
        out[i + M] = carry;
    }
    return out;
}

template <std::size_t N>
int compare(const Limbs<N> &a, const Limbs<N> &b)
{
    // The highest differing limb decides, so the walk goes from the top. The test decrements after
    // comparing, which keeps the unsigned index from running below zero.
    for (std::size_t i = N; i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

template <std::size_t N>
bool allZero(const Limbs<N> &a)
{
    for (quint64 limb : a) {
        if (limb != 0)
            return false;
    }
    return true;
}

// a -= b; a >= b.
template <std::size_t N>
void subtract(Limbs<N> &a, const Limbs<N> &b)
{
    quint64 borrow = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const quint64 d = a[i] - b[i];
        // A borrow arises from the limbs themselves or, when they are equal, from taking the
        // incoming borrow off a zero difference. It is computed before a[i] is overwritten, since
        // it reads the old value.
        const quint64 next = (a[i] < b[i]) || (d < borrow) ? 1 : 0;
        a[i] = d - borrow;
        borrow = next;
    }
}

// a += 1; gives whether it carried out of the top.
template <std::size_t N>
bool increment(Limbs<N> &a)
{
    for (std::size_t i = 0; i < N; ++i) {
        // A limb that does not become zero has absorbed the carry, and the higher limbs stay as
        // they are.
        if (++a[i] != 0)
            return false;
    }
    return true;
}

// a <<= 1 with `bit` shifted in; gives the bit shifted out.
template <std::size_t N>
quint64 shiftInBit(Limbs<N> &a, quint64 bit)
{
    for (std::size_t i = 0; i < N; ++i) {
        const quint64 out = a[i] >> 63;
        a[i] = (a[i] << 1) | bit;
        bit = out;
    }
    return bit;
}

// Quotient and remainder of numerator / denominator, bit by bit; denominator not zero.
template <std::size_t N>
void divide(const Limbs<N> &numerator, const Limbs<N> &denominator, Limbs<N> &quotient, Limbs<N> &rest)
{
    quotient = Limbs<N>{};
    rest = Limbs<N>{};
    // Long division in base 2. The rest is below the denominator before each step, so after the
    // shift it is below twice the denominator and one subtraction suffices. For 7 / 2 the bits 1,
    // 1, 1 give rests 1, 3 - 2 = 1 and 3 - 2 = 1, hence quotient 011 = 3 and rest 1.
    for (std::size_t bit = N * 64; bit-- > 0;) {
        const quint64 carried = shiftInBit(rest, (numerator[bit / 64] >> (bit % 64)) & 1u);
        if (carried != 0 || compare(rest, denominator) >= 0) {
            subtract(rest, denominator); // wraps back below the denominator when a bit carried out
            quotient[bit / 64] |= quint64(1) << (bit % 64);
        }
    }
}

// Absolute value as unsigned limbs. Inverting and adding 1 also works for -2^127, whose magnitude
// 2^127 fits here though it has no positive Int128.
Limbs<2> magnitude(const Int128 &v)
{
    Limbs<2> m{v.low(), v.high()};
    if (v.isNegative()) {
        m[0] = ~m[0];
        m[1] = ~m[1];
        increment(m);
    }
    return m;
}

// The signed value of a magnitude; none when it does not fit.
template <std::size_t N>
std::optional<Int128> fromMagnitude(const Limbs<N> &m, bool negative)
{
    // Limbs from index 2 up lie beyond 128 bits, so a nonzero one means the value cannot fit.
    for (std::size_t i = 2; i < N; ++i) {
        if (m[i] != 0)
            return std::nullopt;
    }
    constexpr quint64 kTopBit = quint64(1) << 63;
    if (m[1] >= kTopBit) {
        // Only -2^127 has a magnitude with the top bit set.
        if (!negative || m[1] != kTopBit || m[0] != 0)
            return std::nullopt;
        return Int128::min();
    }
    Limbs<2> v{m[0], m[1]};
    if (negative) {
        v[0] = ~v[0];
        v[1] = ~v[1];
        increment(v);
    }
    return Int128::fromHalves(v[1], v[0]);
}

} // namespace

std::optional<Int128> Int128::pow10(int n)
{
    // 10^38 is the largest power of ten below 2^127, about 1.7 * 10^38. Within this limit every
    // product fits, so the dereference in the loop always finds a value.
    if (n < 0 || n > 38)
        return std::nullopt;
    Int128 v(1);
    for (int i = 0; i < n; ++i)
        v = *v.times(10);
    return v;
}

std::optional<qint64> Int128::toInt64() const
{
    // The value fits when the high half merely repeats the sign bit of the low half: all ones for
    // a negative low half, zero otherwise.
    const bool fits = m_high == (qint64(m_low) < 0 ? ~quint64(0) : quint64(0));
    return fits ? std::optional<qint64>(qint64(m_low)) : std::nullopt;
}

double Int128::toDouble() const
{
    const Limbs<2> m = magnitude(*this);
    // Working on the magnitude avoids adding a huge negative high part to a low part, which would
    // cancel digits for small negatives such as -1.
    const double value = std::ldexp(double(m[1]), 64) + double(m[0]);
    return isNegative() ? -value : value;
}

QString Int128::toString() const
{
    // Nineteen digits at a time: 10^19 is the largest power of ten below 2^64.
    constexpr quint64 kChunk = 10000000000000000000ULL;
    Limbs<2> m = magnitude(*this);
    const Limbs<2> chunk{kChunk, 0};
    QString digits;
    do {
        Limbs<2> quotient{};
        Limbs<2> rest{};
        divide(m, chunk, quotient, rest);
        const QString part = QString::number(rest[0]);
        // Every chunk but the leading one is padded to 19 digits, otherwise inner zeros would
        // vanish: 10^19 divides into quotient 1 and rest 0, giving nineteen zeros and then "1" in
        // front. The loop body runs at least once, so zero reads "0".
        digits.prepend(allZero(quotient) ? part : part.rightJustified(19, QLatin1Char('0')));
        m = quotient;
    } while (!allZero(m));
    if (isNegative())
        digits.prepend(QLatin1Char('-'));
    return digits;
}

std::optional<Int128> Int128::fromString(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // The third limb is room for detecting overflow. Before each digit the value is below 2^128,
    // so ten times it plus 9 still fits in three limbs, and the dropped scaled[3] is zero.
    Limbs<3> m{};
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const Limbs<4> scaled = multiply(m, Limbs<1>{10});
        m = Limbs<3>{scaled[0], scaled[1], scaled[2]};
        quint64 carry = quint64(c.unicode() - '0');
        for (int i = 0; i < 3 && carry != 0; ++i) {
            m[i] += carry;
            carry = m[i] < carry ? 1 : 0;
        }
        // Stopping at the first excess keeps the bound above true for the next digit, however long
        // the text is.
        if (m[2] != 0)
            return std::nullopt;
    }
    // Values between 2^127 and 2^128 are sorted out here; 2^127 itself is accepted only with a
    // minus sign.
    return fromMagnitude(m, negative);
}

std::optional<Int128> Int128::plus(const Int128 &other) const
{
    const quint64 low = m_low + other.m_low;
    // The low halves wrap modulo 2^64, and a result below m_low signals the carry into the high
    // half.
    const quint64 high = m_high + other.m_high + (low < m_low ? 1 : 0);
    const Int128 sum = fromHalves(high, low);
    // Overflow only when both have one sign and the sum the other.
    if (isNegative() == other.isNegative() && sum.isNegative() != isNegative())
        return std::nullopt;
    return sum;
}

std::optional<Int128> Int128::minus(const Int128 &other) const
{
    const quint64 low = m_low - other.m_low;
    const quint64 high = m_high - other.m_high - (m_low < other.m_low ? 1 : 0);
    const Int128 difference = fromHalves(high, low);
    // A difference can overflow only when the signs differ, and it then shows the sign of `other`
    // instead of this value's.
    if (isNegative() != other.isNegative() && difference.isNegative() != isNegative())
        return std::nullopt;
    return difference;
}

std::optional<Int128> Int128::times(const Int128 &other) const
{
    // The four-limb product is complete, so fromMagnitude sees any excess.
    return fromMagnitude(multiply(magnitude(*this), magnitude(other)), isNegative() != other.isNegative());
}

std::optional<Int128> Int128::negated() const
{
    // Gives none for -2^127, since 2^127 is out of range.
    return Int128(0).minus(*this);
}

std::optional<Int128> Int128::dividedBy(const Int128 &divisor) const
{
    // A zero divisor gives none, and so does -2^127 / -1.
    return ratio(*this, 1, divisor, 1, Rounding::TowardZero);
}

std::optional<Int128> Int128::remainder(const Int128 &divisor) const
{
    if (divisor.isZero())
        return std::nullopt;
    Limbs<2> quotient{};
    Limbs<2> rest{};
    divide(magnitude(*this), magnitude(divisor), quotient, rest);
    // The remainder takes the sign of the dividend, matching division toward zero: -7 by 2 leaves
    // -1.
    return fromMagnitude(rest, isNegative());
}

std::optional<Int128> Int128::ratio(const Int128 &a, const Int128 &b, const Int128 &c, const Int128 &d,
                                    Rounding rounding)
{
    if (c.isZero() || d.isZero())
        return std::nullopt;
    // The result is negative when an odd number of the four operands is negative.
    const bool negative = (a.isNegative() != b.isNegative()) != (c.isNegative() != d.isNegative());
    const Limbs<4> numerator = multiply(magnitude(a), magnitude(b));
    const Limbs<4> denominator = multiply(magnitude(c), magnitude(d));
    Limbs<4> quotient{};
    Limbs<4> rest{};
    divide(numerator, denominator, quotient, rest);
    // The quotient so far is cut toward zero, and `up` enlarges its magnitude by 1. For -7 / 2 the
    // magnitude is 3 with rest 1: TowardZero keeps -3, Down gives -4, and HalfAwayFromZero also
    // gives -4 because the rest equals denominator - rest.
    if (!allZero(rest)) {
        bool up = false;
        switch (rounding) {
        case Rounding::HalfAwayFromZero: {
            // rest >= denominator - rest, without doubling past the top.
            Limbs<4> other = denominator;
            subtract(other, rest);
            up = compare(rest, other) >= 0;
            break;
        }
        case Rounding::Down:
            up = negative;
            break;
        case Rounding::TowardZero:
            break;
        }
        if (up && increment(quotient))
            return std::nullopt;
    }
    if (allZero(quotient))
        return Int128(0);
    return fromMagnitude(quotient, negative);
}
