/*
 * Listens to the router between initState and disposeState. A change that lands on the screen's
 * own path raises the rebuilding flag, and a callback after the frame lowers it; the flag is also
 * the guard against scheduling that callback twice.
 */
#include "pages/library/library_screen_model.h"

#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"

#include <QPointer>

void LibraryScreenModel::setOwnPath(const QString &path)
{
    if (m_ownPath == path)
        return;
    m_ownPath = path;
    Q_EMIT ownPathChanged();
}

void LibraryScreenModel::initState(QObject *)
{
    if (AppRouter *router = AppRouter::current())
        m_routerConnection =
            connect(router, &AppRouter::navigationChanged, this, &LibraryScreenModel::watchRouteChange);
}

void LibraryScreenModel::disposeState() { disconnect(m_routerConnection); }

void LibraryScreenModel::watchRouteChange()
{
    if (m_rebuilding || isDisposed())
        return;
    AppRouter *router = AppRouter::current();
    if (!router || router->location() != m_ownPath)
        return;
    // Several changes within one frame rebuild once.
    m_rebuilding = true;
    Q_EMIT isRebuildingContentChanged();
    QPointer<LibraryScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        // The screen may be disposed of or destroyed before the callback runs.
        if (!self || self->isDisposed())
            return;
        self->m_rebuilding = false;
        Q_EMIT self->isRebuildingContentChanged();
    }, this);
}
