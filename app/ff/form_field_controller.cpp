/*
 * Holds a form control's current and starting value as plain variants: script values are converted
 * on the way in, so the comparison in setValue and the type tests in toStringList work on
 * converted data.
 */
#include "ff/form_field_controller.h"
#include "ff/script_value.h"

#include <QJSValue>

namespace {



} // namespace

FormFieldController::FormFieldController(const QVariant &initialValue, QObject *parent)
    : QObject(parent), m_value(ScriptValue::plain(initialValue)), m_initialValue(ScriptValue::plain(initialValue)), m_initialSet(true)
{
}

void FormFieldController::setValue(const QVariant &value)
{
    const QVariant v = ScriptValue::plain(value);
    // An equal value ends here, so a view writing back what it just read starts no signal loop.
    if (ScriptValue::sameValue(m_value, v))
        return;
    m_value = v;
    Q_EMIT valueChanged();
}

void FormFieldController::setInitialValue(const QVariant &value)
{
    if (m_initialSet)
        return;
    m_initialSet = true;
    m_initialValue = ScriptValue::plain(value);
    Q_EMIT initialValueChanged();
    // Last, so a valueChanged handler already reads the new initial value.
    setValue(m_initialValue);
}

QStringList FormFieldController::stringListValue() const { return toStringList(m_value); }

QStringList FormFieldController::toStringList(const QVariant &value)
{
    const QVariant v = ScriptValue::plain(value);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList();
    if (v.metaType().id() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &e : v.toList())
            out.append(e.toString());
        return out;
    }
    // A single text is no list: "a" gives an empty list.
    return {};
}
