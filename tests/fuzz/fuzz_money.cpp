// Money: reading any text at several decimals, the texts written back, and
// the checked arithmetic of its 128-bit units against the compiler's own
// 128-bit integer as the reference (the units type is written out in two
// halves for compilers without one).

#include "fuzz_check.h"

#include "common/utils/decimal_number.h"
#include "common/utils/money.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using Wide = __int128;

Wide wide(const Int128 &v)
{
    return Wide((static_cast<unsigned __int128>(v.high()) << 64) | v.low());
}

Int128 narrow(Wide v)
{
    const auto u = static_cast<unsigned __int128>(v);
    return Int128::fromHalves(quint64(u >> 64), quint64(u));
}

// 10^n, or none past 128 bits.
std::optional<Wide> pow10(int n)
{
    Wide v = 1;
    while (n-- > 0) {
        if (__builtin_mul_overflow(v, Wide(10), &v))
            return std::nullopt;
    }
    return v;
}

std::optional<Wide> scaledUp(Wide v, int places)
{
    const std::optional<Wide> scale = pow10(places);
    Wide out = 0;
    if (!scale || __builtin_mul_overflow(v, *scale, &out))
        return std::nullopt;
    return out;
}

// The integer type on its own, operation by operation.
void checkInt128(Wide a, Wide b)
{
    const Int128 x = narrow(a);
    const Int128 y = narrow(b);
    FUZZ_CHECK(wide(x) == a);
    Wide r = 0;
    const std::optional<Int128> sum = x.plus(y);
    FUZZ_CHECK(sum.has_value() == !__builtin_add_overflow(a, b, &r) && (!sum || wide(*sum) == r));
    const std::optional<Int128> difference = x.minus(y);
    FUZZ_CHECK(difference.has_value() == !__builtin_sub_overflow(a, b, &r) && (!difference || wide(*difference) == r));
    const std::optional<Int128> product = x.times(y);
    FUZZ_CHECK(product.has_value() == !__builtin_mul_overflow(a, b, &r) && (!product || wide(*product) == r));
    const Wide smallest = wide(Int128::min());
    if (b != 0 && !(a == smallest && b == -1)) {
        FUZZ_CHECK(x.dividedBy(y) && wide(*x.dividedBy(y)) == a / b);
        FUZZ_CHECK(x.remainder(y) && wide(*x.remainder(y)) == a % b);
    }
    FUZZ_CHECK((x < y) == (a < b) && (x == y) == (a == b));
    FUZZ_CHECK(Int128::fromString(x.toString()) == std::optional<Int128>(x));
    FUZZ_CHECK(x.toInt64().has_value() == (a >= Wide(std::numeric_limits<qint64>::min())
                                           && a <= Wide(std::numeric_limits<qint64>::max())));
}

// The texts of an amount read back as the same amount.
void checkTexts(const Money &m)
{
    FUZZ_CHECK(Money::parse(m.toPlainText(), m.decimals()) == std::optional<Money>(m));
    FUZZ_CHECK(Money::parse(m.toFixed(m.decimals()), m.decimals()) == std::optional<Money>(m));
    QString grouped = m.toFixed(m.decimals(), true);
    grouped.remove(QLatin1Char(','));
    FUZZ_CHECK(Money::parse(grouped, m.decimals()) == std::optional<Money>(m));
    FUZZ_CHECK(Money::fromDecimal(m.toDecimal(), m.decimals()) == std::optional<Money>(m));
    // Fewer places round half away from zero, exactly as the units do.
    if (m.decimals() > 0) {
        const std::optional<Money> fewer = m.rescaled(m.decimals() - 1);
        FUZZ_CHECK(fewer);
        FUZZ_CHECK(Money::parse(m.toFixed(m.decimals() - 1), m.decimals() - 1) == fewer);
    }
}

void checkArithmetic(const Money &a, const Money &b)
{
    const int d = std::max(a.decimals(), b.decimals());
    const std::optional<Wide> wa = scaledUp(wide(a.units()), d - a.decimals());
    const std::optional<Wide> wb = scaledUp(wide(b.units()), d - b.decimals());
    Wide r = 0;

    const std::optional<Money> sum = a.plus(b);
    FUZZ_CHECK(sum.has_value() == (wa && wb && !__builtin_add_overflow(*wa, *wb, &r)));
    if (sum)
        FUZZ_CHECK(wide(sum->units()) == r && sum->decimals() == d);
    const std::optional<Money> difference = a.minus(b);
    FUZZ_CHECK(difference.has_value() == (wa && wb && !__builtin_sub_overflow(*wa, *wb, &r)));
    if (difference)
        FUZZ_CHECK(wide(difference->units()) == r);

    Wide product = 0;
    const bool productFits = !__builtin_mul_overflow(wide(a.units()), wide(b.units()), &product);
    const std::optional<Money> times = a.times(b.units());
    FUZZ_CHECK(times.has_value() == productFits);

    // A side scaled past 128 bits lies beyond the other, so its sign decides.
    const int order = a.compare(b);
    if (wa && wb)
        FUZZ_CHECK(order == (*wa < *wb ? -1 : (*wa > *wb ? 1 : 0)));
    else if (!wa)
        FUZZ_CHECK(order == (a.isNegative() ? -1 : 1));
    else
        FUZZ_CHECK(order == (b.isNegative() ? 1 : -1));
    FUZZ_CHECK(a.compare(a) == 0);

    // A price of exactly one whole unit of the rate's currency keeps the amount.
    for (int rateDecimals : {0, 10}) {
        const Money one(*Int128::pow10(rateDecimals), rateDecimals);
        FUZZ_CHECK(a.valueAt(one, a.decimals()) == std::optional<Money>(a));
    }
    // The value at a rate is the product rounded half away from zero.
    const int places = int(b.units().low() % 19);
    const std::optional<Money> value = a.valueAt(b, places);
    const int shift = a.decimals() + b.decimals() - places;
    if (productFits && shift >= 0) {
        const Wide div = *pow10(shift);
        Wide q = product / div;
        const Wide rest = product % div;
        if ((rest < 0 ? -rest : rest) * 2 >= div)
            q += product < 0 ? -1 : 1;
        FUZZ_CHECK(value && wide(value->units()) == q && value->decimals() == places);
    } else if (productFits) {
        const std::optional<Wide> up = scaledUp(product, -shift);
        FUZZ_CHECK(value.has_value() == up.has_value() && (!value || wide(value->units()) == *up));
    }
    // A quotient at the same places is the units' quotient rounded half away from zero.
    const Money divisor(b.units(), 0);
    const std::optional<Money> quotient = a.dividedBy(divisor, a.decimals());
    const Wide ua = wide(a.units());
    const Wide ub = wide(b.units());
    if (ub == 0 || (ua == wide(Int128::min()) && ub == -1)) {
        FUZZ_CHECK(!quotient);
    } else {
        Wide q = ua / ub;
        const Wide rest = ua % ub;
        // Unsigned: the smallest divisor has no positive counterpart.
        using UWide = unsigned __int128;
        const UWide magnitude = ub < 0 ? UWide(0) - UWide(ub) : UWide(ub);
        const UWide restMagnitude = rest < 0 ? UWide(0) - UWide(rest) : UWide(rest);
        if (restMagnitude >= magnitude - restMagnitude)
            q += (ua < 0) != (ub < 0) ? -1 : 1;
        FUZZ_CHECK(quotient && wide(quotient->units()) == q);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<DecimalNumber> number = DecimalNumber::parse(text);
    for (int decimals : {0, 2, 8, 10, 18}) {
        const std::optional<Money> m = Money::parse(text, decimals);
        // Money reads exactly what the decimal reader reads.
        FUZZ_CHECK(m.has_value() <= number.has_value());
        if (m) {
            FUZZ_CHECK(m->decimals() == decimals);
            checkTexts(*m);
        }
    }
    if (number) {
        // The decimal's own fixed text reads back as its rounded value.
        const QString fixed = number->toFixed(8);
        FUZZ_CHECK(DecimalNumber::parse(fixed) == std::optional<DecimalNumber>(number->rounded(8)));
    }

    // Raw bytes as two amounts: 16 bytes of units and a byte of decimals
    // each, or 8 bytes of units each from a shorter input.
    if (size >= 34) {
        quint64 halves[4] = {};
        std::memcpy(halves, data, 16);
        std::memcpy(halves + 2, data + 17, 16);
        const Money a(Int128::fromHalves(halves[0], halves[1]), data[16] % 19);
        const Money b(Int128::fromHalves(halves[2], halves[3]), data[33] % 19);
        checkInt128(wide(a.units()), wide(b.units()));
        checkTexts(a);
        checkArithmetic(a, b);
    } else if (size >= 18) {
        qint64 ua = 0;
        qint64 ub = 0;
        std::memcpy(&ua, data, 8);
        std::memcpy(&ub, data + 9, 8);
        const Money a(ua, data[8] % 19);
        const Money b(ub, data[17] % 19);
        checkInt128(ua, ub);
        checkTexts(a);
        checkArithmetic(a, b);
    }
    return 0;
}
