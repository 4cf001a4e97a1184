#include "pages/library/library_pages.h"

#include "ff/nav/view_registry.h"

namespace LibraryPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("BottomNavLibraryScreen"), QStringLiteral("BottomNavLibraryScreenWidget"));
    views.registerView(QStringLiteral("ProfileLibraryScreen"), QStringLiteral("ProfileLibraryScreenWidget"));
    views.registerView(QStringLiteral("ProfilePlaylistsScreen"), QStringLiteral("ProfilePlaylistsScreenWidget"));
    views.registerView(QStringLiteral("PlaylistViewScreen"), QStringLiteral("PlaylistViewScreenWidget"));
}

} // namespace LibraryPages
