/*
 * Ties three view names to the QML types that draw them: two screens from the pages module, and
 * from the components module the sheet, whose name is taken from its model.
 */
#include "pages/home/home_pages.h"

#include "components/home/switch_profile_dropup_model.h"
#include "ff/nav/view_registry.h"

namespace HomePages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("HomeScreen"), QStringLiteral("HomeScreenWidget"), QmlModule::kPagesHome);
    views.registerView(QStringLiteral("MoreListingsScreen"), QStringLiteral("MoreListingsScreenWidget"),
                       QmlModule::kPagesHome);
    views.registerView(SwitchProfileDropupModel::kViewName, QStringLiteral("SwitchProfileDropupWidget"),
                       QmlModule::kComponents);
}

} // namespace HomePages
