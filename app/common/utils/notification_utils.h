#pragma once
// The system notifications of the application.

#include <QCoroTask>

class NotificationUtils {
public:
    // Asks the rich-notifications service to remove the notification with
    // that id; an id that is not shown, or no service, is no error.
    static QCoro::Task<void> dismissNotification(int id);
};
