/*
 * Unwraps script values and compares variants; sameValue() does not unwrap, and a null equals an
 * invalid value but not an empty-looking 0.
 */
#include "ff/script_value.h"

#include <QJSValue>

QVariant ScriptValue::plain(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return v.value<QJSValue>().toVariant();
    return v;
}

bool ScriptValue::sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNone = !a.isValid() || a.isNull();
    const bool bNone = !b.isValid() || b.isNull();
    if (aNone || bNone)
        return aNone == bNone;
    return a == b;
}
