/*
 * Enters the image and the video gallery viewer in the shared view registry, each under a literal
 * route name that navigation has to use letter for letter.
 */
#include "pages/shared/gallery_viewers/gallery_viewer_pages.h"

#include "ff/nav/view_registry.h"

namespace GalleryViewerPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("SwipeableGalleryImagesView"), QStringLiteral("SwipeableGalleryImagesViewWidget"),
                       QmlModule::kPagesShared);
    views.registerView(QStringLiteral("SwipeableGalleryVideosView"), QStringLiteral("SwipeableGalleryVideosViewWidget"),
                       QmlModule::kPagesShared);
}

} // namespace GalleryViewerPages
