/*
 * Maps the wallet route and its sheets to QML types in the shared registry, so other code can open
 * them by name.
 */
#include "pages/wallet/wallet_pages.h"

#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"

namespace WalletPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("WalletScreen"), QStringLiteral("WalletScreenWidget"), QmlModule::kPagesWallet);
    // One string serves as both lookup name and type name.
    for (const char *sheet : {"SendDropupWidget", "ReceiveDropupWidget", "DownloadWalletKeysDropupWidget"})
        views.registerView(QString::fromLatin1(sheet), QString::fromLatin1(sheet), QmlModule::kComponents);
}

} // namespace WalletPages
