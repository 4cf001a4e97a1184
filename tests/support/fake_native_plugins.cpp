/*
 * Creates one fake of each native service, registers it under its host name and makes the given
 * registry the current instance.
 */
#include "support/fake_native_plugins.h"

#include "common/platform/plugin_registry.h"

FakeNativePlugins FakeNativePlugins::install(PluginRegistry *registry)
{
    namespace N = NativePluginNames;
    // The returned struct holds plain pointers, so a test may use them only as long as the
    // registry keeps the fakes.
    FakeNativePlugins p;
    p.appLinks = new FakeAppLinksPlugin;
    p.windowManager = new FakeWindowManagerPlugin;
    p.screenInfo = new FakeScreenInfoPlugin;
    p.connectivity = new FakeConnectivityPlugin;
    p.richNotifications = new FakeRichNotificationsPlugin;
    registry->registerPlugin(QString::fromLatin1(N::kAppLinks), p.appLinks);
    registry->registerPlugin(QString::fromLatin1(N::kRichNotifications), p.richNotifications);
    registry->registerPlugin(QString::fromLatin1(N::kConnectivity), p.connectivity);
    registry->registerPlugin(QString::fromLatin1(N::kScreenInfo), p.screenInfo);
    registry->registerPlugin(QString::fromLatin1(N::kWindowManager), p.windowManager);
    PluginRegistry::setInstance(registry);
    return p;
}
