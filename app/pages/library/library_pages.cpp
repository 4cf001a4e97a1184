/*
 * Ties four route names to the QML widgets registered for them, each with the module it belongs
 * to, by adding them one after another to the single ViewRegistry.
 */
#include "pages/library/library_pages.h"

#include "ff/nav/view_registry.h"

namespace LibraryPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("BottomNavLibraryScreen"), QStringLiteral("BottomNavLibraryScreenWidget"),
                       QmlModule::kPagesLibrary);
    views.registerView(QStringLiteral("ProfileLibraryScreen"), QStringLiteral("ProfileLibraryScreenWidget"),
                       QmlModule::kPagesLibrary);
    views.registerView(QStringLiteral("ProfilePlaylistsScreen"), QStringLiteral("ProfilePlaylistsScreenWidget"),
                       QmlModule::kPagesLibrary);
    // Unlike the three above, this widget is registered from the shared pages module.
    views.registerView(QStringLiteral("PlaylistViewScreen"), QStringLiteral("PlaylistViewScreenWidget"),
                       QmlModule::kPagesShared);
}

} // namespace LibraryPages
