/*
 * Fills the shared view registry with the names under which these sheets and blocks can be looked
 * up. Each entry of the loop uses one string both as view name and component name, while the last
 * entry gives its component a different name and is skipped when that name is already taken.
 */
#include "components/nfts/view_drop/view_drop_views.h"

#include "ff/nav/view_registry.h"

namespace ViewDropViews {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    for (const char *name : {"BuyNFTDropupWidget", "ClaimNFTDropupWidget", "DropPrivateAccessPasswordDropupWidget",
                             "MintNewDropButtonWidget", "TierContainerWidget", "NFTDetailsWidget",
                             "NFTVisualDetailsWidget", "TierSectionTitleWidget", "ResellNFTDropupWidget",
                             "OwnersTabWidget", "RelistAllNFTsWidget", "NFTEventWidget"})
        views.registerView(QString::fromLatin1(name), QString::fromLatin1(name), QmlModule::kComponents);
    // The token trading sheet replaces this one when it is registered.
    if (!views.contains(QStringLiteral("BuySellOptionsDropupWidget")))
        views.registerView(QStringLiteral("BuySellOptionsDropupWidget"), QStringLiteral("PlimTopUpOptionsDropupWidget"),
                           QmlModule::kComponents);
}

} // namespace ViewDropViews
