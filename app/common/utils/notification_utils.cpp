/*
 * Looks the notification plugin up by name on each call and keeps no pointer to it; a missing
 * registry or plugin makes the call do nothing.
 */
#include "common/utils/notification_utils.h"

#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"

void NotificationUtils::dismissNotification(int id)
{
    PluginRegistry *registry = PluginRegistry::instance();
    if (!registry)
        return;
    if (auto *source = registry->get<RichNotificationsPlugin>(QString::fromLatin1(NativePluginNames::kRichNotifications)))
        source->dismissNotification(id);
}
