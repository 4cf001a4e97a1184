#include "common/utils/utils_identity.h"

#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/utils/dropup_utils.h"

#include <QJsonObject>
#include <QUrl>
#include <QVariantMap>

namespace Utils {

bool userIsKYCApproved()
{
    // The identity data once it has been read; until then the profile's own
    // flag, which the sign-in read brings, so a screen opened first needs no
    // read of its own to offer what approval allows.
    const IdentityData &data = UserSession::instance().kycData();
    return data.loaded ? data.approved : UserSession::instance().profile().kycApproved;
}

QCoro::Task<void> showKYCRequiredDropup(QObject *context, bool isErrorAlert)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("isErrorAlert"), isErrorAlert);
    const DropupWidget sheet = DropupWidget::named(QStringLiteral("KYCRequiredDropupWidget"), properties);
    co_await DropupUtils::showDropup(sheet, context, 0.6 * WindowMetrics::instance().windowSize().height());
}

} // namespace Utils
