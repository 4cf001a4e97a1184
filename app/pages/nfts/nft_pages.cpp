#include "pages/nfts/nft_pages.h"

#include "ff/nav/view_registry.h"

namespace NFTPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("ViewDropScreen"), QStringLiteral("ViewDropScreenWidget"));
    views.registerView(QStringLiteral("ViewNFTScreen"), QStringLiteral("ViewNFTScreenWidget"));
    views.registerView(QStringLiteral("ViewMintedNFTScreen"), QStringLiteral("ViewMintedNFTScreenWidget"));
}

} // namespace NFTPages
