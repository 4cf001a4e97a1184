/*
 * Holds one process-wide map from slot name to QML address, which C++ and QML share; a single
 * signal covers every slot.
 */
#include "components/shared/nav/shell_widget_slots.h"

#include <QQmlEngine>

ShellWidgetSlots &ShellWidgetSlots::instance()
{
    static ShellWidgetSlots *s = new ShellWidgetSlots;
    return *s;
}

ShellWidgetSlots *ShellWidgetSlots::create(QQmlEngine *, QJSEngine *)
{
    ShellWidgetSlots *s = &instance();
    // Without this the QML engine could take ownership and delete an object that instance() still
    // hands out.
    QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
    return s;
}

void ShellWidgetSlots::setUrl(const QString &name, const QUrl &url)
{
    // A missing name reads as an empty url, so clearing an empty slot sends no signal.
    if (m_urls.value(name) == url)
        return;
    if (url.isEmpty())
        m_urls.remove(name);
    else
        m_urls.insert(name, url);
    Q_EMIT slotsChanged();
}
