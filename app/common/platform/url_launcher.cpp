/*
 * Passes an address to the registered launcher after checking its form and scheme; a refused
 * address and a missing launcher give the same false.
 */
#include "common/platform/url_launcher.h"

#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"

#include <QStringList>
#include <QUrl>

QCoro::Task<bool> launchURLOnExternalApplication(QString url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // A text without a scheme, such as example.com, parses as a relative URL and stops here.
    if (!parsed.isValid() || parsed.isRelative())
        co_return false;
    static const QStringList handedOver = {QStringLiteral("http"), QStringLiteral("https"),
                                           QStringLiteral("mailto"), QStringLiteral("tel")};
    if (!handedOver.contains(parsed.scheme().toLower()))
        co_return false;
    PluginRegistry *registry = PluginRegistry::instance();
    UrlLauncherPlugin *launcher =
        registry ? registry->get<UrlLauncherPlugin>(QString::fromLatin1(NativePluginNames::kUrlLauncher)) : nullptr;
    if (!launcher)
        co_return false;
    co_return launcher->launch(parsed);
}
