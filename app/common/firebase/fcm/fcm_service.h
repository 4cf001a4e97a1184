#pragma once
// Turns what a notification source delivers into a NotificationAction for
// FCMNotificationActionsHandler. The source is the rich-notifications plugin
// the host registers; the application root starts listening to it and hands
// over the action that launched the application.

#include "common/models/notification_action.h"

#include <QMetaObject>
#include <QString>

#include <optional>

class RichNotificationsPlugin;

// A tap as a local-notification source reports it.
struct NotificationResponse {
    std::optional<int> id;
    // JSON text of the payload; empty when there is none.
    QString payload;
};

class FCMService {
public:
    FCMService() = delete;

    // A tap from a local-notification source: the payload text, when not
    // empty, is read as a JSON object.
    static void onDidReceiveNotificationResponse(const NotificationResponse &response);
    // A tap or button press from the rich-notification source.
    static void onNotificationActionReceived(const NotificationAction &received);

    // Every action `source` reports from now on goes to onNotificationActionReceived.
    static QMetaObject::Connection listenTo(RichNotificationsPlugin *source);
    // Takes the action that launched the application from `source` (once) and
    // handles it; false when there was none.
    static bool processInitialAction(RichNotificationsPlugin *source);
};
