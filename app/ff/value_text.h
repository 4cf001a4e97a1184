#pragma once
// The ordinary text forms of values: a real is its shortest round-trip
// decimal text, a whole real keeps ".0" ("2.0"), very large and very small
// reals use an exponent ("1e+21", "1.5e-7"); absent values read "null".

#include <QString>

#include <optional>

class QJsonValue;

class ValueText {
public:
    ValueText() = delete;

    static QString ofReal(double value);
    // A real as the platform's number reader takes it: an optional sign,
    // digits with an optional fraction and exponent, or NaN / Infinity (so
    // every text ofReal gives reads back). Surrounding blanks are ignored;
    // beyond the range a number is an infinity, below it zero.
    static std::optional<double> toReal(const QString &text);
    // Texts as they stand, numbers as above (a JSON number stored as an
    // integer prints without ".0"), booleans "true"/"false", null and absent
    // "null", maps "{key: value, ...}" and lists "[a, b]".
    static QString of(const QJsonValue &value);
};
