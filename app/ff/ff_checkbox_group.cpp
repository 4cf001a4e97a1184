/*
 * Connects a list of checkbox options to a form field's list of strings. A tap edits the group's
 * own copy and writes it to the controller, whose change signal then brings the copy back in step
 * and reports the selection. What shows as checked is read from the controller, not the copy.
 */
#include "ff/ff_checkbox_group.h"

#include "ff/frame_scheduler.h"

void FFCheckboxGroupController::setOptions(const QStringList &options)
{
    if (m_options == options)
        return;
    m_options = options;
    Q_EMIT optionsChanged();
}

void FFCheckboxGroupController::setController(FormFieldController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    // Before start() there is no connection to move; start() makes the first one.
    if (m_started)
        listen();
    Q_EMIT controllerChanged();
    Q_EMIT selectionChanged();
}

void FFCheckboxGroupController::setInitialized(bool v)
{
    if (m_initialized == v)
        return;
    m_initialized = v;
    Q_EMIT initializedChanged();
}

QStringList FFCheckboxGroupController::selectedValues() const
{
    return m_controller ? m_controller->stringListValue() : QStringList();
}

void FFCheckboxGroupController::start()
{
    if (m_started)
        return;
    m_started = true;
    // Taken from the controller's initial value, not its current one.
    m_checkboxValues = m_controller ? FormFieldController::toStringList(m_controller->initialValue()) : QStringList();
    Q_EMIT checkboxValuesChanged();
    if (!m_initialized && !m_checkboxValues.isEmpty()) {
        // Captured by copy, so the delayed report carries the initial selection even if a tap
        // changes it meanwhile.
        const QStringList initial = m_checkboxValues;
        FrameScheduler::afterFrame([this, initial] { Q_EMIT changed(initial); }, this);
    }
    listen();
}

void FFCheckboxGroupController::listen()
{
    // Without this, a replaced controller would keep reporting here.
    if (m_listener)
        disconnect(m_listener);
    if (m_controller)
        m_listener = connect(m_controller, &FormFieldController::valueChanged, this,
                             &FFCheckboxGroupController::onControllerValueChanged);
}

void FFCheckboxGroupController::onControllerValueChanged()
{
    const QStringList selected = selectedValues();
    // After a tap the copy usually matches already, so checkboxValuesChanged is not sent twice.
    if (m_checkboxValues != selected) {
        m_checkboxValues = selected;
        Q_EMIT checkboxValuesChanged();
    }
    Q_EMIT selectionChanged();
    Q_EMIT changed(selected);
}

bool FFCheckboxGroupController::isChecked(int index) const
{
    return index >= 0 && index < m_options.size() && selectedValues().contains(m_options.at(index));
}

void FFCheckboxGroupController::setChecked(int index, bool checked)
{
    if (index < 0 || index >= m_options.size())
        return;
    const QString option = m_options.at(index);
    // Values stand in the order they were checked: checking "A" when "B" is selected gives "B",
    // "A".
    if (checked)
        m_checkboxValues.append(option);
    else
        m_checkboxValues.removeOne(option);
    Q_EMIT checkboxValuesChanged();
    if (m_controller)
        m_controller->setValue(QVariant::fromValue(QStringList(m_checkboxValues)));
}
