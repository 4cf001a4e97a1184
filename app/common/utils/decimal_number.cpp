/*
 * Builds exact decimal values from integers, doubles, text and JSON, and turns them back into
 * text, integers or doubles. The factories end in one canonical form, made by normalise: no outer
 * zeros in the digits, and zero as empty digits with exponent 0 and no sign. The defaulted
 * equality, isZero and isWhole depend on that form, so code that sets the digits must normalise
 * before handing the value out. Doubles pass through parse and printing passes through rounded,
 * which keeps range checks and rounding in one place.
 */
#include "common/utils/decimal_number.h"

#include <QJsonValue>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <limits>

namespace {
// Anything whose leading digit stands beyond 10^308 does not fit in a double.
constexpr int kMaxMagnitude = 308;
// The digits of the largest double (1.79... × 10^308), trailing zeros dropped:
// a value of that magnitude fits only up to it.
constexpr char kLargestDoubleDigits[] =
    "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781715404589"
    "5351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845513394230458"
    "3236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";

// Whether digits without trailing zeros, at the largest double's magnitude,
// stand above it.
bool aboveLargestDouble(const QString &digits)
{
    // Both texts start at the same power of ten, so comparing from the left compares the values.
    // "18" is above the limit at its second digit, since 8 > 7, while "179" runs out still equal
    // and is not above it.
    const qsizetype limit = qsizetype(sizeof kLargestDoubleDigits) - 1;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i >= limit)
            return true; // equal so far, and more non-zero digits follow
        const char d = char(digits.at(i).unicode());
        if (d != kLargestDoubleDigits[i])
            return d > kLargestDoubleDigits[i];
    }
    return false;
}
// An exponent text is read up to this magnitude. Beyond it a non-zero value is
// refused rather than read with a wrong exponent: a text would need 10^15
// digits for the digits to bring it back into range.
constexpr qint64 kExponentLimit = 1000000000000000;

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, which the arithmetic with '0' in
    // parse cannot handle.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

void DecimalNumber::normalise()
{
    // Leading zeros just go, while each trailing zero dropped raises the exponent by one: "00120"
    // with exponent -2 becomes "12" with exponent -1, still 1.2.
    int lead = 0;
    while (lead < m_digits.size() && m_digits.at(lead) == QLatin1Char('0'))
        ++lead;
    m_digits.remove(0, lead);
    int trail = 0;
    while (trail < m_digits.size() && m_digits.at(m_digits.size() - 1 - trail) == QLatin1Char('0'))
        ++trail;
    m_digits.chop(trail);
    m_exponent += trail;
    // Clearing sign and exponent gives zero a single form, so "-0.00" and "0" compare equal.
    if (m_digits.isEmpty()) {
        m_exponent = 0;
        m_negative = false;
    }
}

DecimalNumber DecimalNumber::fromInteger(const Int128 &value)
{
    DecimalNumber d;
    d.m_negative = value.isNegative();
    d.m_digits = value.toString();
    if (d.m_negative)
        d.m_digits.remove(0, 1);
    d.normalise();
    return d;
}

std::optional<DecimalNumber> DecimalNumber::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // 24 characters at most. 0.1 gives "1e-01", which parse turns into digit 1 with exponent -1.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc())
        return std::nullopt;
    return parse(QString::fromLatin1(buf, int(res.ptr - buf)));
}

std::optional<DecimalNumber> DecimalNumber::parse(QStringView text)
{
    text = text.trimmed();
    int i = 0;
    const int n = int(text.size());
    DecimalNumber d;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        d.m_negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int intDigits = 0;
    int fracDigits = 0;
    QString digits;
    while (i < n && isAsciiDigit(text[i])) {
        digits.append(text[i]);
        ++i;
        ++intDigits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(text[i])) {
            digits.append(text[i]);
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    qint64 exponent = 0;
    bool exponentBeyondLimit = false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negativeExponent = text[i] == QLatin1Char('-');
            ++i;
        }
        if (i >= n || !isAsciiDigit(text[i]))
            return std::nullopt;
        while (i < n && isAsciiDigit(text[i])) {
            // Adding stops once the limit is passed, so the sum stays near 10^16 at most and
            // cannot overflow. The remaining digits are still consumed, because the end check
            // refuses leftovers.
            if (!exponentBeyondLimit) {
                exponent = exponent * 10 + (text[i].unicode() - '0');
                exponentBeyondLimit = exponent > kExponentLimit;
            }
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;
    d.m_digits = digits;
    // The digits were gathered without the point, so each fractional digit lowers the exponent.
    // "1.50e3" gives 150 with exponent 3 - 2 = 1, normalised to 15 with exponent 2.
    d.m_exponent = exponent - fracDigits;
    d.normalise();
    // Zero leaves before the range check, so "0e999" is zero and not refused.
    if (d.isZero())
        return d;
    // The power of ten of the leading digit: 15 with exponent 2 gives 1 + 2 = 3, as in 1.5 × 10^3.
    const qint64 magnitude = d.m_digits.size() - 1 + d.m_exponent;
    if (exponentBeyondLimit || magnitude > kMaxMagnitude
        || (magnitude == kMaxMagnitude && aboveLargestDouble(d.m_digits)))
        return std::nullopt;
    return d;
}

std::optional<DecimalNumber> DecimalNumber::fromJson(const QJsonValue &value)
{
    if (value.isString())
        return parse(value.toString());
    if (!value.isDouble())
        return std::nullopt;
    // An integer held as such arrives as LongLong and keeps its digits; through a double, integers
    // above 2^53 could change.
    const QVariant v = value.toVariant();
    if (v.typeId() == QMetaType::LongLong)
        return fromInteger(v.toLongLong());
    return fromDouble(value.toDouble());
}

bool DecimalNumber::isWhole() const
{
    // Trailing zeros are gone, so a negative exponent means a non-zero digit after the point.
    return m_exponent >= 0;
}

DecimalNumber DecimalNumber::scaled(int power) const
{
    DecimalNumber d = *this;
    if (!d.isZero())
        d.m_exponent += power;
    return d;
}

DecimalNumber DecimalNumber::rounded(int decimals) const
{
    if (isZero() || m_exponent >= -decimals)
        return *this;
    // Digits beyond the last place kept.
    const qint64 cut = qint64(-decimals) - m_exponent;
    // 1.2345 to 2 places is 12345 with exponent -4: cut is 2 and keep is 3, leaving 123. With keep
    // 0 the first digit alone decides, so 0.05 to 1 place becomes 0.1. Below 0 the value is under
    // a tenth of the last place and becomes zero.
    const qint64 keep = qint64(m_digits.size()) - cut;
    DecimalNumber d;
    d.m_negative = m_negative;
    d.m_exponent = -decimals;
    if (keep < 0)
        return DecimalNumber();
    QString kept = m_digits.left(int(keep));
    if (m_digits.at(int(keep)) >= QLatin1Char('5')) {
        // The carry runs left through nines. 9.995 to 2 places keeps 999, turns it into 000 and
        // puts a 1 in front: 1000 with exponent -2, that is 10.
        int pos = int(kept.size()) - 1;
        while (pos >= 0 && kept.at(pos) == QLatin1Char('9')) {
            kept[pos] = QLatin1Char('0');
            --pos;
        }
        if (pos < 0)
            kept.prepend(QLatin1Char('1'));
        else
            kept[pos] = QChar(kept.at(pos).unicode() + 1);
    }
    d.m_digits = kept;
    d.normalise();
    return d;
}

QString DecimalNumber::toFixed(int decimals, bool thousandsSeparators) const
{
    decimals = std::max(decimals, 0);
    const DecimalNumber r = rounded(decimals);
    QString intPart;
    QString fracPart;
    if (!r.isZero()) {
        if (r.m_exponent >= 0) {
            intPart = r.m_digits + QString(qsizetype(r.m_exponent), QLatin1Char('0'));
        } else {
            // 0.05 is digit 5 with exponent -2. Padding to "05" leaves the integer part empty and
            // the fraction "05".
            const qsizetype fracLen = qsizetype(-r.m_exponent);
            QString all = r.m_digits;
            if (all.size() < fracLen)
                all.prepend(QString(fracLen - all.size(), QLatin1Char('0')));
            intPart = all.left(all.size() - fracLen);
            fracPart = all.right(fracLen);
        }
    }
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    if (thousandsSeparators) {
        // Going from right to left keeps the positions still to come valid after an insertion.
        for (int pos = int(intPart.size()) - 3; pos > 0; pos -= 3)
            intPart.insert(pos, QLatin1Char(','));
    }
    fracPart = fracPart.leftJustified(decimals, QLatin1Char('0'));
    QString out;
    // The sign is that of the rounded value, so -0.001 at 2 decimals prints "0.00".
    if (r.isNegative())
        out += QLatin1Char('-');
    out += intPart;
    if (decimals > 0)
        out += QLatin1Char('.') + fracPart;
    return out;
}

std::optional<qint64> DecimalNumber::toInteger() const
{
    const std::optional<Int128> value = toInt128();
    return value ? value->toInt64() : std::nullopt;
}

std::optional<Int128> DecimalNumber::toInt128() const
{
    if (!isWhole())
        return std::nullopt;
    if (isZero())
        return Int128(0);
    // A 128-bit integer has at most 39 digits.
    if (m_digits.size() + m_exponent > 39)
        return std::nullopt;
    const QString text = (m_negative ? QStringLiteral("-") : QString()) + m_digits
        + QString(qsizetype(m_exponent), QLatin1Char('0'));
    return Int128::fromString(text);
}

double DecimalNumber::toDouble() const
{
    if (isZero())
        return 0.0;
    const QByteArray text = ((m_negative ? QStringLiteral("-") : QString()) + m_digits + QStringLiteral("e")
                             + QString::number(m_exponent)).toLatin1();
    // from_chars leaves v untouched when the text lies outside a double's range, so a value too
    // small for one reads as 0.0.
    double v = 0.0;
    std::from_chars(text.constData(), text.constData() + text.size(), v);
    return v;
}
