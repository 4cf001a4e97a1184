/*
 * Fills the shared ViewRegistry with the trading views, tying each registered name to a QML type
 * and the module that holds it.
 */
#include "pages/buy_sell/buy_sell_pages.h"

#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"

namespace BuySellPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("BuyTokenScreen"), QStringLiteral("BuyTokenScreenWidget"), QmlModule::kPagesBuySell);
    views.registerView(QStringLiteral("SellTokenScreen"), QStringLiteral("SellTokenScreenWidget"), QmlModule::kPagesBuySell);
    views.registerView(QStringLiteral("SwapTokensScreen"), QStringLiteral("SwapTokensScreenWidget"), QmlModule::kPagesBuySell);
    // The sheet is looked up in the components module, unlike the three screens above.
    views.registerView(QStringLiteral("BuySellOptionsDropupWidget"), QStringLiteral("BuySellOptionsDropupWidget"),
                       QmlModule::kComponents);
}

} // namespace BuySellPages
