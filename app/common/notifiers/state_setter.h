#pragma once
// The one rule of the state singletons: store, and announce only a change.

#include <QObject>

#include <utility>

namespace StateSetter {
// Stores `value` in `field` and sends `signal` of `owner` when they differed.
template<typename Owner, typename T, typename V>
bool assign(Owner *owner, T &field, V &&value, void (Owner::*signal)())
{
    if (field == value)
        return false;
    field = std::forward<V>(value);
    Q_EMIT(owner->*signal)();
    return true;
}
} // namespace StateSetter
