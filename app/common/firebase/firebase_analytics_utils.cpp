/*
 * Accepts screen views and logins and discards them; the shared instance is never deleted, so it
 * outlasts static destruction.
 */
#include "common/firebase/firebase_analytics_utils.h"

FirebaseAnalyticsUtils &FirebaseAnalyticsUtils::instance()
{
    static FirebaseAnalyticsUtils *utils = new FirebaseAnalyticsUtils;
    return *utils;
}

void FirebaseAnalyticsUtils::logScreenView(const QVariantMap &parameters) const
{
    Q_UNUSED(parameters);
}

void FirebaseAnalyticsUtils::logLogin(const QString &loginMethod) const
{
    Q_UNUSED(loginMethod);
}
