#include "pages/nfts/nft_pages.h"

#include "ff/nav/view_registry.h"

namespace NFTPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("ViewDropScreen"), QStringLiteral("ViewDropScreenWidget"), QmlModule::kPagesNfts);
    views.registerView(QStringLiteral("ViewNFTScreen"), QStringLiteral("ViewNFTScreenWidget"), QmlModule::kPagesNfts);
    views.registerView(QStringLiteral("ViewMintedNFTScreen"), QStringLiteral("ViewMintedNFTScreenWidget"),
                       QmlModule::kPagesNfts);
    views.registerView(QStringLiteral("ViewNFTTicketsScreen"), QStringLiteral("ViewNFTTicketsScreenWidget"),
                       QmlModule::kPagesNfts);
    views.registerView(QStringLiteral("ScanNFTTicketScreen"), QStringLiteral("ScanNFTTicketScreenWidget"),
                       QmlModule::kPagesNfts);
}

} // namespace NFTPages
