/*
 * Runs the session's logout from the sheet's button and closes the sheet afterwards. The logout is
 * passed in as a function, and the view's overload supplies the real one.
 */
#include "components/shared/dropups/logout_dropup_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/utils/session_utils.h"
#include "components/shared/dropups/dropup_actions.h"

QString LogoutDropupModel::view() { return QStringLiteral("LogoutDropupWidget"); }

DropupWidget LogoutDropupModel::widget() { return DropupWidget::named(view()); }

QCoro::Task<void> LogoutDropupModel::logout(QPointer<DropupRoute> sheet, std::function<QCoro::Task<void>()> logout)
{
    // No suspension lies between this test and setting the flag, so a second press cannot slip in
    // between.
    if (m_loggingOut)
        co_return;
    QPointer<LogoutDropupModel> self(this);
    m_loggingOut = true;
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("logout_action")}});
    co_await logout();
    // The logout's navigation may have taken the sheet (and this model) away.
    DropupActions::close(sheet);
    // `sheet` lives in the coroutine's frame and could be used above without the model; the member
    // below needs the model alive.
    if (!self)
        co_return;
    m_loggingOut = false;
}

QCoro::QmlTask LogoutDropupModel::logout(QObject *content)
{
    return logout(QPointer<DropupRoute>(DropupActions::routeOf(content)), [] { return Utils::logoutUser(); });
}
