#include "common/actions/onboarding/onboarding_support.h"

#include "common/services/api_payload.h"

#include <cmath>

namespace OnboardingSupport {

std::optional<QString> scalarText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return ApiEncoding::realText(d);
    }
    default:
        return std::nullopt;
    }
}

} // namespace OnboardingSupport
