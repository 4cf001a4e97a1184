/*
 * Makes the screens and sheets of the profile area known to the view registry, so that they can be
 * asked for by name.
 */
#include "pages/profile/profile_pages.h"

#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"

namespace ProfilePages {

void install()
{
    // The names are plain strings, so the compiler does not notice when one is changed here and
    // not where it is used.
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("ProfileScreen"), QStringLiteral("ProfileScreenWidget"), QmlModule::kPagesProfile);
    views.registerView(QStringLiteral("GalleryScreen"), QStringLiteral("GalleryScreenWidget"), QmlModule::kPagesProfile);
    views.registerView(QStringLiteral("ActivityScreen"), QStringLiteral("ActivityScreenWidget"), QmlModule::kPagesProfile);
    views.registerView(QStringLiteral("OwnedDropsCollectiblesScreen"), QStringLiteral("OwnedDropsCollectiblesScreenWidget"),
                       QmlModule::kPagesProfile);
    // A sheet goes by the same string in both arguments, whereas the screens above pair a screen
    // name with a different widget name.
    for (const char *sheet : {"AboutSectionEditDropupWidget", "ReportProfileDropupWidget", "ProfileDetailsEditDropupWidget",
                              "SocialMediaDetailsEditDropupWidget", "TagsEditDropupWidget", "PostStatusUpdateDropupWidget",
                              "AlbumDetailsEditDropupWidget", "GalleryMediaTitleEditDropupWidget",
                              "SetGalleryPhotoAsProfilePictureDropupWidget"})
        views.registerView(QString::fromLatin1(sheet), QString::fromLatin1(sheet), QmlModule::kPagesProfile);
}

} // namespace ProfilePages
