/*
 * Holds a page's paint flag, signalling only real changes, and finds or creates its attached
 * traits object on demand.
 */
#include "ff/nav/ff_page.h"

#include <QtQml/qqml.h>

void FFPageTraits::setPaintsWholePage(bool value)
{
    if (m_paintsWholePage == value)
        return;
    m_paintsWholePage = value;
    Q_EMIT changed();
}

FFPageTraits *FFPage::traitsOf(QObject *page)
{
    return page ? qobject_cast<FFPageTraits *>(qmlAttachedPropertiesObject<FFPage>(page, true)) : nullptr;
}
