/*
 * Supplies the verification sheet's texts and its two ways out. Both find the panel from the
 * view's content item and close it, and only the confirming one goes on to another screen.
 */
#include "components/shared/dropups/kyc_required_dropup_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/nav/app_router.h"

void KYCRequiredDropupModel::initState(QObject *)
{
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("screen_name"), QStringLiteral("KYCRequiredDropupWidget")}});
}

QString KYCRequiredDropupModel::view() { return QStringLiteral("KYCRequiredDropupWidget"); }

DropupWidget KYCRequiredDropupModel::widget(bool isErrorAlert)
{
    return DropupWidget::named(view(), {{QStringLiteral("isErrorAlert"), isErrorAlert}});
}

QString KYCRequiredDropupModel::titleText(bool isErrorAlert)
{
    return isErrorAlert ? QStringLiteral("ID Verification Required") : QStringLiteral("ID Verification");
}

QString KYCRequiredDropupModel::messageText()
{
    return QStringLiteral("Please complete our identity verification process to enable additional security for your account");
}

void KYCRequiredDropupModel::goToVerification(QPointer<DropupRoute> sheet)
{
    // Closing first keeps the sheet from staying open under the new screen. With a null or closed
    // sheet the push still happens.
    DropupActions::close(sheet);
    NavRequest::kycLevelSelection().push();
}

void KYCRequiredDropupModel::goToVerification(QObject *content)
{
    // The explicit QPointer selects the static overload. A bare DropupRoute pointer would convert
    // to QObject * first and call this method again without end.
    goToVerification(QPointer<DropupRoute>(DropupActions::routeOf(content)));
}

void KYCRequiredDropupModel::notNow(QObject *content)
{
    DropupActions::close(DropupActions::routeOf(content));
}
