/*
 * Fills the shared view registry with the QML views of the settings area. Full screens are entered
 * under the route name their NavRequest carries, while sheets and pane contents are entered under
 * their own component name. The entries all point at the same QML module, kPagesSettings, so a
 * view named here has to exist in that module.
 */
#include "pages/settings/settings_pages.h"

#include "ff/nav/nav_request.h"
#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"

#include <QQmlEngine>

namespace SettingsPages {

// The route names are read from the NavRequest factories instead of being spelled out again, so a
// route renamed there keeps its view without a change here.
void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(NavRequest::settings().routeName, QStringLiteral("SettingsScreenWidget"),
                       QmlModule::kPagesSettings);
    views.registerView(NavRequest::notificationSettings().routeName,
                       QStringLiteral("NotificationSettingsScreenWidget"), QmlModule::kPagesSettings);
    views.registerView(NavRequest::privacySettings().routeName, QStringLiteral("PrivacySettingsScreenWidget"),
                       QmlModule::kPagesSettings);
    views.registerView(NavRequest::legalLinks().routeName, QStringLiteral("LegalLinksScreenWidget"),
                       QmlModule::kPagesSettings);
    views.registerView(NavRequest::securitySettings().routeName, QStringLiteral("SecuritySettingsScreenWidget"),
                       QmlModule::kPagesSettings);
    views.registerView(NavRequest::twoFactorSetup().routeName,
                       QStringLiteral("TwoFactorAuthenticationSetupScreenWidget"), QmlModule::kPagesSettings);
    views.registerView(NavRequest::changePassword().routeName, QStringLiteral("ChangePasswordScreenWidget"),
                       QmlModule::kPagesSettings);
    views.registerView(NavRequest::deactivateAccount().routeName, QStringLiteral("DeactivateAccountScreenWidget"),
                       QmlModule::kPagesSettings);
    views.registerView(NavRequest::kycLevelSelection().routeName, QStringLiteral("KYCLevelSelectionScreenWidget"),
                       QmlModule::kPagesSettings);
    views.registerView(NavRequest::kycLevel2().routeName, QStringLiteral("KYCLevel2ScreenWidget"),
                       QmlModule::kPagesSettings);
    views.registerView(NavRequest::kycLevel3().routeName, QStringLiteral("KYCLevel3ScreenWidget"),
                       QmlModule::kPagesSettings);
    // These have no NavRequest here, so one string serves as both key and component: whoever shows
    // "ReferralLinkDropupWidget" must ask for exactly that name. Of the screens above, the hub
    // itself, the two-factor setup and KYC levels 2 and 3 have no content entry in this list.
    for (const char *sheet : {"ReferralLinkDropupWidget", "CustomerSupportDropupWidget",
                              // the contents the hub's pane shows beside its list
                              "SecuritySettingsScreenContentWidget", "PrivacySettingsScreenContentWidget",
                              "NotificationSettingsScreenContentWidget", "ChangePasswordScreenContentWidget",
                              "LegalLinksScreenContentWidget", "DeactivateAccountScreenContentWidget",
                              "KYCLevelSelectionScreenContentWidget"})
        views.registerView(QString::fromLatin1(sheet), QString::fromLatin1(sheet), QmlModule::kPagesSettings);
}

} // namespace SettingsPages
