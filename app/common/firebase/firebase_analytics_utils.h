#pragma once
// Screen views and sign-ins for outside analytics. This client reports
// nothing; the screens call it as they would elsewhere.

#include <QString>
#include <QVariantMap>

class FirebaseAnalyticsUtils {
public:
    static FirebaseAnalyticsUtils &instance();

    // Event parameters such as "screen_name", "description", "entity_type".
    void logScreenView(const QVariantMap &parameters) const;
    void logLogin(const QString &loginMethod) const;

private:
    FirebaseAnalyticsUtils() = default;
};

namespace AnalyticsScreenNames {
inline const QString mintDropScreen = QStringLiteral("mintDropScreen");
}

namespace AnalyticsCustomEventDescriptions {
inline const QString mintDropSuccess = QStringLiteral("mint_drop_success");
}
