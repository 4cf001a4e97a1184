/*
 * Fills the view registry with the collectible pages and minting sheets, tying each name to a QML
 * component of the same module. Pages are registered under a route name that lacks the component's
 * "Widget" ending, while sheets go by the component name itself.
 */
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
    views.registerView(QStringLiteral("MintNFTScreen"), QStringLiteral("MintNFTScreenWidget"), QmlModule::kPagesNfts);
    views.registerView(QStringLiteral("AddNFTTierScreen"), QStringLiteral("AddNFTTierScreenWidget"), QmlModule::kPagesNfts);
    // These names must match what the openers ask for: the perk sheet, for one, opens
    // "UnlockablePerkGatingDropupWidget" by that exact string. The names are converted at run time
    // because QStringLiteral accepts only literals, not a loop variable.
    for (const char *sheet : {"AutoSavedDropsDropupWidget", "DropDetailsEditDropupWidget", "UnlockablePerkEditDropupWidget",
                              "UnlockablePerkGatingDropupWidget", "NFTCustomSplitsDropupWidget", "TagColorPickerDropupWidget"})
        views.registerView(QString::fromLatin1(sheet), QString::fromLatin1(sheet), QmlModule::kPagesNfts);
}

} // namespace NFTPages
