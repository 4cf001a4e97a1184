/*
 * Gives the onboarding flow one way to read replies, test whether a screen still exists and show
 * toasts. The reply readers take whatever JSON arrives and fall back to false, an invalid QVariant
 * or no text, so callers need no shape check first. The titled toast helpers share one path to the
 * snackbar.
 */
#include "common/actions/onboarding/onboarding_support.h"

#include "common/notifiers/app_state.h"
#include "common/services/api_payload.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/email_validator.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_app.h"
#include "ff/ff_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"


#include <cmath>

namespace OnboardingSupport {

// Null when the stored router is missing or is not an AppRouter, so test the result before
// navigating.
AppRouter *router() { return qobject_cast<AppRouter *>(AppState::instance().goRouter()); }

// An FFModel stops counting as mounted once disposed, even while the object still exists; other
// objects count as long as the pointer is non-null.
bool isMounted(const QObject *context)
{
    if (!context)
        return false;
    if (auto *model = qobject_cast<const FFModel *>(context))
        return !model->isDisposed();
    return true;
}

// Strict on type: a `success` of 1 or "true" is not a success.
bool succeeded(const QJsonValue &reply)
{
    return reply.isObject() && reply.toObject().value(QStringLiteral("success")) == QJsonValue(true);
}

QVariant messageOf(const QJsonValue &reply)
{
    if (!reply.isObject())
        return {};
    const QJsonValue message = reply.toObject().value(QStringLiteral("message"));
    if (message.isUndefined() || message.isNull())
        return {};
    return message.toVariant();
}

void toast(const QVariantMap &kind, const QString &title, const QVariant &message, int durationMs)
{
    SnackBarHelper::showTemplatedSnackbar(kind, title, message, durationMs);
}

void infoError(const QString &message, int durationMs)
{
    toast(SnackBarType::typeInfo(), QStringLiteral("Error"), message, durationMs);
}

void errorError(const QString &message, int durationMs)
{
    toast(SnackBarType::typeError(), QStringLiteral("Error"), message, durationMs);
}

void oops(const QVariant &message, int durationMs)
{
    toast(SnackBarType::typeError(), QStringLiteral("Oops"), message, durationMs);
}

void lightHaptic() { HapticFeedback::instance().lightImpact(); }

bool isValidEmail(const QString &text) { return EmailValidator::validate(text); }

QCoro::Task<QString> versionText()
{
    const QString text = co_await Utils::getVersionBuildAndPatchNumbers();
    co_return text;
}

std::optional<QString> scalarText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Below 2^53 a double holds whole numbers exactly, so the cast loses nothing: 12.0 gives
        // "12", while 12.5 falls through to realText.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return ApiEncoding::realText(d);
    }
    default:
        return std::nullopt;
    }
}

} // namespace OnboardingSupport
