#include "pages/video_player_screen/video_player_pages.h"

#include "ff/nav/view_registry.h"

namespace VideoPlayerPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("VideoPlayerScreen"), QStringLiteral("VideoPlayerScreenWidget"),
                       QmlModule::kPagesVideoPlayerScreen);
    views.registerView(QStringLiteral("NFTVisualVideoPlayerScreen"), QStringLiteral("NFTVisualVideoPlayerScreenWidget"),
                       QmlModule::kPagesVideoPlayerScreen);
    // The inline and gallery players, for the lists, sheets and pages that place them by name.
    views.registerView(QStringLiteral("CustomVideoPlayerWidget"), QStringLiteral("CustomVideoPlayerWidget"),
                       QmlModule::kComponents);
    views.registerView(QStringLiteral("GalleryVideoPlayerWidget"), QStringLiteral("GalleryVideoPlayerWidget"),
                       QmlModule::kComponents);
}

} // namespace VideoPlayerPages
