#pragma once
// The ordinary text forms of values: a real is its shortest round-trip
// decimal text, a whole real keeps ".0" ("2.0"), very large and very small
// reals use an exponent ("1e+21", "1.5e-7"); absent values read "null".

#include <QString>

class QJsonValue;

class ValueText {
public:
    ValueText() = delete;

    static QString ofReal(double value);
    // Texts as they stand, numbers as above (a JSON number stored as an
    // integer prints without ".0"), booleans "true"/"false", null and absent
    // "null", maps "{key: value, ...}" and lists "[a, b]".
    static QString of(const QJsonValue &value);
};
