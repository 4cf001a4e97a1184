// Money: reading any text at several decimals, the texts written back, and
// the checked arithmetic against a 128-bit reference.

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

bool fitsIn64(Wide v)
{
    return v >= Wide(std::numeric_limits<qint64>::min()) && v <= Wide(std::numeric_limits<qint64>::max());
}

Wide pow10(int n)
{
    Wide v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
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
    const Wide wa = Wide(a.units()) * pow10(d - a.decimals());
    const Wide wb = Wide(b.units()) * pow10(d - b.decimals());
    const bool scales = fitsIn64(wa) && fitsIn64(wb);

    const std::optional<Money> sum = a.plus(b);
    FUZZ_CHECK(sum.has_value() == (scales && fitsIn64(wa + wb)));
    if (sum)
        FUZZ_CHECK(Wide(sum->units()) == wa + wb && sum->decimals() == d);
    const std::optional<Money> difference = a.minus(b);
    FUZZ_CHECK(difference.has_value() == (scales && fitsIn64(wa - wb)));
    if (difference)
        FUZZ_CHECK(Wide(difference->units()) == wa - wb);

    const Wide product = Wide(a.units()) * Wide(b.units());
    const std::optional<Money> times = a.times(b.units());
    FUZZ_CHECK(times.has_value() == fitsIn64(product));

    FUZZ_CHECK(a.compare(b) == (wa < wb ? -1 : (wa > wb ? 1 : 0)));
    FUZZ_CHECK(a.compare(a) == 0);

    // A price of exactly one whole unit of the rate's currency keeps the amount.
    for (int rateDecimals : {0, 10}) {
        const Money one(qint64(pow10(rateDecimals)), rateDecimals);
        FUZZ_CHECK(a.valueAt(one, a.decimals()) == std::optional<Money>(a));
    }
    // The value at a rate is the product rounded half away from zero.
    const int places = int(quint64(b.units()) % 19);
    const std::optional<Money> value = a.valueAt(b, places);
    const int shift = a.decimals() + b.decimals() - places;
    if (shift >= 0) {
        const Wide div = pow10(shift);
        Wide q = product / div;
        Wide r = product % div;
        if ((r < 0 ? -r : r) * 2 >= div)
            q += product < 0 ? -1 : 1;
        FUZZ_CHECK(value.has_value() == fitsIn64(q));
        if (value)
            FUZZ_CHECK(Wide(value->units()) == q && value->decimals() == places);
    } else if (value) {
        FUZZ_CHECK(Wide(value->units()) == product * pow10(-shift));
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

    // Raw bytes as two amounts: 8 bytes of units and a byte of decimals each.
    if (size >= 18) {
        qint64 ua = 0;
        qint64 ub = 0;
        std::memcpy(&ua, data, 8);
        std::memcpy(&ub, data + 9, 8);
        const Money a(ua, data[8] % 19);
        const Money b(ub, data[17] % 19);
        checkTexts(a);
        checkArithmetic(a, b);
    }
    return 0;
}
