/*
 * Shows the app's version and opens the sign-up or sign-in form, each with a light haptic tap. The
 * version is loaded after a frame and announced once known, so the text is empty until then.
 */
#include "pages/onboarding/welcome_screen/welcome_screen_model.h"

#include "common/actions/onboarding/onboarding_support.h"
#include "common/utils/utils.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QPointer>

WelcomeScreenModel::WelcomeScreenModel(QObject *parent) : FFModel(parent) {}

void WelcomeScreenModel::initState(QObject *)
{
    QPointer<WelcomeScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self)
            self->loadVersion();
    }, this);
}

QCoro::Task<void> WelcomeScreenModel::loadVersion()
{
    QPointer<WelcomeScreenModel> self(this);
    const QString text = co_await Utils::getVersionBuildAndPatchNumbers();
    if (!self || self->isDisposed())
        co_return;
    m_versionText = text;
    Q_EMIT versionTextChanged();
}

void WelcomeScreenModel::openSignUp()
{
    HapticFeedback::instance().lightImpact();
    // Pushed, not replaced, so this screen stays underneath to return to.
    NavRequest::signUp().push();
}

void WelcomeScreenModel::openSignIn()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::signIn().push();
}
