#pragma once
// An exact decimal value (digits × 10^exponent) for amounts and display texts:
// money is never rounded through binary floating point.

#include "common/utils/int128.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

class QJsonValue;

class DecimalNumber {
public:
    DecimalNumber() = default;

    static DecimalNumber fromInteger(const Int128 &value);
    // The shortest decimal text that reads back as `value`; none for NaN and infinities.
    static std::optional<DecimalNumber> fromDouble(double value);
    // A real number in text: optional surrounding white space, optional sign,
    // digits with an optional decimal point ("5", "5.", ".5"), optional exponent.
    // Values beyond the range of a double are not numbers, nor are non-zero
    // values whose exponent is beyond ±10^15 (no text of sensible size holds
    // enough digits to bring such a value back into range).
    static std::optional<DecimalNumber> parse(QStringView text);
    // A JSON number, or a JSON text holding one.
    static std::optional<DecimalNumber> fromJson(const QJsonValue &value);

    bool isZero() const { return m_digits.isEmpty(); }
    bool isNegative() const { return m_negative && !isZero(); }
    // Whether the value has no fractional part.
    bool isWhole() const;

    // The value multiplied by 10^power.
    DecimalNumber scaled(int power) const;
    // Rounded to `decimals` places, halves away from zero.
    DecimalNumber rounded(int decimals) const;
    // Rounded to `decimals` places and printed with exactly that many, with
    // "," between groups of three integer digits when asked.
    QString toFixed(int decimals, bool thousandsSeparators = false) const;
    // The integer value when it is whole and fits in 64 bits.
    std::optional<qint64> toInteger() const;
    // The integer value when it is whole and fits in 128 bits.
    std::optional<Int128> toInt128() const;
    double toDouble() const;

    bool operator==(const DecimalNumber &other) const = default;

private:
    void normalise();

    bool m_negative = false;
    QString m_digits; // no leading or trailing zeros; empty for zero
    qint64 m_exponent = 0;
};
