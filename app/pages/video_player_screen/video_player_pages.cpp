#include "pages/video_player_screen/video_player_pages.h"

#include "ff/nav/view_registry.h"

namespace VideoPlayerPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("VideoPlayerScreen"), QStringLiteral("VideoPlayerScreenWidget"));
    views.registerView(QStringLiteral("NFTVisualVideoPlayerScreen"), QStringLiteral("NFTVisualVideoPlayerScreenWidget"));
    // The inline and gallery players, for the lists, sheets and pages that place them by name.
    views.registerView(QStringLiteral("CustomVideoPlayerWidget"), QStringLiteral("CustomVideoPlayerWidget"));
    views.registerView(QStringLiteral("GalleryVideoPlayerWidget"), QStringLiteral("GalleryVideoPlayerWidget"));
}

} // namespace VideoPlayerPages
