/*
 * Prepares the app's start and chooses the first real screen. After a frame, loadVersion() and
 * decide() are started in turn and then run independently, so a slow version lookup does not delay
 * the decision. decide() loads the settings, reads the login state and starts the hold timer,
 * whose end calls finish() to navigate.
 */
#include "pages/onboarding/splash_screen/splash_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/actions/onboarding/onboarding_support.h"
#include "common/notifiers/app_state.h"
#include "common/services/api_service.h"
#include "ff/frame_scheduler.h"
#include "common/utils/session_utils.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils.h"
#include "ff/nav/app_router.h"

#include <QPointer>

namespace {
// Kept outside the model so that a second splash screen in the same process does not set the
// cookies up again.
bool s_cookiesReady = false;
}

SplashScreenModel::SplashScreenModel(QObject *parent) : FFModel(parent)
{
    m_holdTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, &SplashScreenModel::finish);
}

void SplashScreenModel::initState(QObject *)
{
    // The two-factor step relies on the login's cookie coming back.
    if (!s_cookiesReady) {
        APIService::setupDioForCookies();
        s_cookiesReady = true;
    }
    QPointer<SplashScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self)
            self->loadVersion();
    }, this);
    FrameScheduler::afterFrame([self] {
        if (self)
            self->decide();
    }, this);
}

// Stops a pending hold, so a screen that is already gone does not navigate.
void SplashScreenModel::disposeState() { m_holdTimer.stop(); }

QCoro::Task<void> SplashScreenModel::loadVersion()
{
    QPointer<SplashScreenModel> self(this);
    const QString text = co_await Utils::getVersionBuildAndPatchNumbers();
    if (!self || self->isDisposed())
        co_return;
    m_versionText = text;
    Q_EMIT versionTextChanged();
}

QCoro::Task<void> SplashScreenModel::decide()
{
    QPointer<SplashScreenModel> self(this);
    co_await GlobalAPIActions::getAppSettings();
    const bool loggedIn = co_await Utils::userIsLoggedIn();
    // One check after both waits is enough, because neither awaited call uses a member.
    if (!self || self->isDisposed())
        co_return;
    m_loggedIn = loggedIn;
    // The hold begins after the login check: if settings and check take 700 ms, an unscaled hold
    // ends about 2500 ms after decide() began.
    m_holdTimer.start(UiTiming::ms(kHoldMs));
}

void SplashScreenModel::finish()
{
    if (isDisposed())
        return;
    AppState::instance().setSplashScreenLoadCompleted();
    (m_loggedIn ? NavRequest::home() : NavRequest::welcome()).go();
}
