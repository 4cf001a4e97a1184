#pragma once
// Values handed over from QML arrive wrapped as QJSValue; the kit compares and
// stores their plain variant form.

#include <QVariant>

namespace ScriptValue {

// A QJSValue becomes its plain variant; anything else is returned as it is.
QVariant plain(const QVariant &v);
// Equal values, where an absent (invalid) and a null value count as the same "none".
bool sameValue(const QVariant &a, const QVariant &b);

} // namespace ScriptValue
