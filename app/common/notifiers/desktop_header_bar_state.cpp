/*
 * Gives code outside the header bar access to its search text through one shared, weakly held
 * model. The text is read from the model's controller at each call and no copy is kept here.
 */
#include "common/notifiers/desktop_header_bar_state.h"

#include "ff/frame_scheduler.h"

#include <QJSEngine>


DesktopHeaderBarState &DesktopHeaderBarState::instance()
{
    static DesktopHeaderBarState *s = new DesktopHeaderBarState;
    return *s;
}

DesktopHeaderBarState *DesktopHeaderBarState::create(QQmlEngine *, QJSEngine *)
{
    // One instance for every engine of the process; no engine may delete it.
    DesktopHeaderBarState *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}


void DesktopHeaderBarState::setDesktopHeaderBarModel(DesktopHeaderBarModel *model)
{
    m_desktopHeaderBarModel = model;
    // Each call queues its own pair of signals, even for the same model.
    FrameScheduler::afterFrame([this] {
        Q_EMIT desktopHeaderBarModelChanged();
        Q_EMIT notified();
    }, this);
}

QString DesktopHeaderBarState::searchText() const
{
    // The pointer also turns null by itself once the header's model is destroyed, so both levels
    // are tested at each call.
    if (!m_desktopHeaderBarModel || !m_desktopHeaderBarModel->searchTextController())
        return QString();
    return m_desktopHeaderBarModel->searchTextController()->text();
}

void DesktopHeaderBarState::clearSearchText()
{
    if (m_desktopHeaderBarModel && m_desktopHeaderBarModel->searchTextController())
        m_desktopHeaderBarModel->searchTextController()->clear();
}
