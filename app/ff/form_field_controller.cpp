#include "ff/form_field_controller.h"

#include <QJSValue>

namespace {

// Script values arrive as QJSValue; keep their plain form so that equal values compare equal.
QVariant plain(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return v.value<QJSValue>().toVariant();
    return v;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNone = !a.isValid() || a.isNull();
    const bool bNone = !b.isValid() || b.isNull();
    if (aNone || bNone)
        return aNone == bNone;
    return a == b;
}

} // namespace

FormFieldController::FormFieldController(const QVariant &initialValue, QObject *parent)
    : QObject(parent), m_value(plain(initialValue)), m_initialValue(plain(initialValue)), m_initialSet(true)
{
}

void FormFieldController::setValue(const QVariant &value)
{
    const QVariant v = plain(value);
    if (sameValue(m_value, v))
        return;
    m_value = v;
    Q_EMIT valueChanged();
}

void FormFieldController::setInitialValue(const QVariant &value)
{
    if (m_initialSet)
        return;
    m_initialSet = true;
    m_initialValue = plain(value);
    Q_EMIT initialValueChanged();
    setValue(m_initialValue);
}

QStringList FormFieldController::stringListValue() const { return toStringList(m_value); }

QStringList FormFieldController::toStringList(const QVariant &value)
{
    const QVariant v = plain(value);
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
    return {};
}
