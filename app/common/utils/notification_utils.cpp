#include "common/utils/notification_utils.h"

#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"

QCoro::Task<void> NotificationUtils::dismissNotification(int id)
{
    PluginRegistry *registry = PluginRegistry::instance();
    if (!registry)
        co_return;
    if (auto *plugin = registry->get<RichNotificationsPlugin>(QString::fromLatin1(NativePluginNames::kRichNotifications)))
        plugin->dismissNotification(id);
    co_return;
}
