/*
 * Gives each screen its own scaffold key and reads the login state after the first frame,
 * announcing it only if it differs.
 */
#include "pages/webview/web_view_screen_model.h"

#include "ff/frame_scheduler.h"
#include "common/utils/session_utils.h"

#include <QCoroTask>
#include <QPointer>

WebViewScreenModel::WebViewScreenModel(QObject *parent) : FFModel(parent)
{
    static int made = 0;
    // Counts up per process: the first screen ends in 1, the next in 2.
    m_scaffoldKey = QStringLiteral("WebViewScreen-scaffold-%1").arg(++made);
}

void WebViewScreenModel::initState(QObject *)
{
    FrameScheduler::afterFrame([this] { readLoginState(); }, this);
}

void WebViewScreenModel::readLoginState()
{
    // The task may finish after the model is destroyed, so the callback tests this guarded pointer
    // first.
    QPointer<WebViewScreenModel> self(this);
    QCoro::connect(Utils::userIsLoggedIn(), this, [self](bool loggedIn) {
        // Only while the page is still there.
        if (!self || self->isDisposed() || self->m_isLoggedIn == loggedIn)
            return;
        self->m_isLoggedIn = loggedIn;
        emit self->isLoggedInChanged();
    });
}
