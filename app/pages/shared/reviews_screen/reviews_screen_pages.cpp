/*
 * Maps the route name ReviewsScreen to the ReviewsScreenWidget view of the shared pages module in
 * the application-wide registry.
 */
#include "pages/shared/reviews_screen/reviews_screen_pages.h"

#include "ff/nav/view_registry.h"

namespace ReviewsScreenPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("ReviewsScreen"), QStringLiteral("ReviewsScreenWidget"), QmlModule::kPagesShared);
}

} // namespace ReviewsScreenPages
