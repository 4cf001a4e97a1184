#pragma once
// Removes a platform notification through the notification source the host registered.

class NotificationUtils {
public:
    NotificationUtils() = delete;

    // Nothing without a registered source or when it does not show that id.
    static void dismissNotification(int id);
};
