/*
 * Registers the artist page screens and sheets with the view registry, and turns stored image
 * paths into URLs that can be shown. Registration has to run before one of these names is looked
 * up.
 */
#include "components/settings/pages/artist_page_views.h"

#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"

namespace ArtistPageViews {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("PagesScreen"), QStringLiteral("PagesScreenWidget"), QmlModule::kComponents);
    views.registerView(QStringLiteral("CreatePageScreen"), QStringLiteral("CreatePageScreenWidget"), QmlModule::kComponents);
    // These views are registered under the same name as their QML type, unlike the two screens
    // above, whose type adds "Widget".
    for (const char *sheet : {"PageActionsDropupWidget", "PageActionPromptDropupWidget", "PageMembersDropupWidget",
                              "AddGenresDropupWidget", "AddInstrumentsDropupWidget", "AddSpecializationsDropupWidget",
                              "PagesScreenContentWidget"})
        views.registerView(QString::fromLatin1(sheet), QString::fromLatin1(sheet), QmlModule::kComponents);
}

QString pictureUrl(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString url = Formatters::imagePathToURL(path);
    // The check runs on the finished URL, not on the raw path.
    return Utils::isImageUrlExtensionCheck(url) ? url : QString();
}

} // namespace ArtistPageViews
