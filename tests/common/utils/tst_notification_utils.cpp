// Dismissing a notification goes to the rich-notifications service; without
// one it completes quietly.

#include "support/test_registry.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/utils/notification_utils.h"

#include <QtTest>

namespace {
// Stands in for the notification service: it keeps the ids it is given in call order and reports
// success, so a test can compare exactly what NotificationUtils passed on.
class RecordingNotifications : public RichNotificationsPlugin {
    Q_OBJECT
public:
    using RichNotificationsPlugin::RichNotificationsPlugin;
    QList<int> dismissed;
    bool dismissNotification(int id) override
    {
        dismissed.append(id);
        return true;
    }
};
} // namespace

class TestNotificationUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dismissesThroughTheService()
    {
        PluginRegistry registry;
        auto *plugin = new RecordingNotifications;
        registry.registerPlugin(QString::fromLatin1(NativePluginNames::kRichNotifications), plugin);
        PluginRegistry::setInstance(&registry);
        NotificationUtils::dismissNotification(17);
        NotificationUtils::dismissNotification(-1);
        // The -1 arrives unchanged: ids are handed on without filtering.
        QCOMPARE(plugin->dismissed, (QList<int>{17, -1}));
        PluginRegistry::setInstance(nullptr);
    }

    void withoutAServiceNothingFails()
    {
        // Nothing is compared here; the test passes when both calls return, the first before it
        // installs a registry, the second with the plain base plugin.
        NotificationUtils::dismissNotification(3);
        PluginRegistry registry;
        registry.registerPlugin(QString::fromLatin1(NativePluginNames::kRichNotifications), new RichNotificationsPlugin);
        PluginRegistry::setInstance(&registry);
        NotificationUtils::dismissNotification(3);
        // The registry is a local, so the shared pointer is cleared before it goes out of scope.
        PluginRegistry::setInstance(nullptr);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestNotificationUtils)
#include "tst_notification_utils.moc"
