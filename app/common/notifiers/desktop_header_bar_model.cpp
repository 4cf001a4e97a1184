/*
 * Holds the greeting and creates the header's search controller on demand. The controller is a
 * child of the model and is given up in disposeState(); a later ensureSearchTextController() would
 * make a new, empty one.
 */
#include "common/notifiers/desktop_header_bar_model.h"

void DesktopHeaderBarModel::setGreetingText(const QString &text)
{
    m_greetingText = text;
    Q_EMIT greetingTextChanged();
}

QString DesktopHeaderBarModel::greetingForHour(int hour)
{
    if (hour < 12)
        return QStringLiteral("Good Morning");
    if (hour < 17)
        return QStringLiteral("Good Afternoon");
    return QStringLiteral("Good Evening");
}

TextEditingController *DesktopHeaderBarModel::ensureSearchTextController()
{
    if (!m_searchTextController) {
        m_searchTextController = new TextEditingController(this);
        Q_EMIT searchTextControllerChanged();
    }
    return m_searchTextController;
}

void DesktopHeaderBarModel::disposeState()
{
    if (m_searchTextController) {
        // Views may still hold it for this turn of the loop.
        m_searchTextController->deleteLater();
        // Cleared before the signal, so that bindings reading the property again get null and not
        // the controller about to go.
        m_searchTextController = nullptr;
        Q_EMIT searchTextControllerChanged();
    }
}
