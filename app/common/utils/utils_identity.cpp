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
    const QJsonValue data = UserSession::instance().userKYCData();
    if (!data.isObject())
        return false;
    const QJsonValue approved = data.toObject().value(QStringLiteral("kyc_approved"));
    return approved.isBool() && approved.toBool();
}

QCoro::Task<void> showKYCRequiredDropup(QObject *context, bool isErrorAlert)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("isErrorAlert"), isErrorAlert);
    const DropupWidget sheet = DropupWidget::named(QStringLiteral("KYCRequiredDropupWidget"), properties);
    co_await DropupUtils::showDropup(sheet, context, 0.6 * WindowMetrics::instance().windowSize().height());
}

} // namespace Utils
