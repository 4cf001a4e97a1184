#include "components/nfts/view_drop/collectible_market_views.h"

#include "components/nfts/view_drop/auction_item_models.h"
#include "components/nfts/view_drop/details_tab_models.h"
#include "components/nfts/view_drop/market_paged_tab_model.h"
#include "components/shared/nfts/nft_listing_card_model.h"
#include "ff/nav/view_registry.h"

namespace CollectibleMarketViews {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    // Each view is the QML type of its own name.
    for (const QString &name : {AuctionsTabModel::view(), ListingsTabModel::view(), DetailsTabModel::view(),
                                TokenDetailsModel::view(), TierUnlockableItemModel::listView(),
                                QStringLiteral("NFTAudioDetailsWidget"), QStringLiteral("OverviewDetailsWidget"),
                                ViewBidsDropupModel::view(), PlaceBidDropupModel::view(),
                                NFTListingCardModel::cardView(), NFTListingCardModel::tileView()})
        views.registerView(name, name, QmlModule::kComponents);
    // The top-up sheet a short balance opens is the drop pages' (ViewDropViews).
}

} // namespace CollectibleMarketViews
