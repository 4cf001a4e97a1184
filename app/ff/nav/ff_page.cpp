#include "ff/nav/ff_page.h"

#include <QtQml/qqml.h>

void FFPageTraits::setPaintsWholePage(bool value)
{
    if (m_paintsWholePage == value)
        return;
    m_paintsWholePage = value;
    Q_EMIT changed();
}

void FFPageTraits::setFramedPageHost(QQuickItem *host)
{
    if (m_framedPageHost == host)
        return;
    m_framedPageHost = host;
    Q_EMIT changed();
}

void FFPageTraits::setFramedPageShown(bool value)
{
    if (m_framedPageShown == value)
        return;
    m_framedPageShown = value;
    Q_EMIT changed();
}

FFPageTraits *FFPage::traitsOf(QObject *page)
{
    return page ? qobject_cast<FFPageTraits *>(qmlAttachedPropertiesObject<FFPage>(page, true)) : nullptr;
}
