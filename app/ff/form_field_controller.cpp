#include "ff/form_field_controller.h"

void FormFieldController::setValue(const QVariant &value)
{
    // QVariant's own comparison: an invalid value equals only another invalid one.
    if (m_value.isValid() == value.isValid() && (!value.isValid() || m_value == value))
        return;
    m_value = value;
    Q_EMIT valueChanged();
}
