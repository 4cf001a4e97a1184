#include "common/actions/onboarding/onboarding_support.h"

#include "common/notifiers/app_state.h"
#include "common/platform/product_info.h"
#include "common/services/api_payload.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/ff_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QRegularExpression>

#include <cmath>

namespace OnboardingSupport {

AppRouter *router() { return qobject_cast<AppRouter *>(AppState::instance().goRouter()); }

bool isMounted(const QObject *context)
{
    if (!context)
        return false;
    if (auto *model = qobject_cast<const FFModel *>(context))
        return !model->isDisposed();
    return true;
}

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

bool isValidEmail(const QString &text)
{
    if (text.isEmpty() || text.size() > 254)
        return false;
    const qsizetype at = text.lastIndexOf(u'@');
    if (at <= 0 || at == text.size() - 1)
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    if (local.size() > 64)
        return false;

    // Local part: dot-separated atoms of the characters RFC 5322 allows unquoted.
    static const QRegularExpression atom(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+$"));
    for (const QString &part : local.split(u'.')) {
        if (!atom.match(part).hasMatch())
            return false;
    }

    // Domain: an IPv4 literal in brackets, or labels ending in an alphabetic top-level label.
    if (domain.startsWith(u'[') && domain.endsWith(u']')) {
        const QStringList octets = domain.mid(1, domain.size() - 2).split(u'.');
        if (octets.size() != 4)
            return false;
        for (const QString &o : octets) {
            bool ok = false;
            const int n = o.toInt(&ok);
            if (!ok || o.isEmpty() || o.size() > 3 || n < 0 || n > 255)
                return false;
        }
        return true;
    }
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression topLevel(QStringLiteral("^[A-Za-z]{2,63}$"));
    const QStringList labels = domain.split(u'.');
    if (labels.size() < 2)
        return false;
    for (const QString &l : labels) {
        if (!label.match(l).hasMatch())
            return false;
    }
    return topLevel.match(labels.last()).hasMatch();
}

QCoro::Task<QString> versionText()
{
    const QString full = QString::fromUtf8(ProductInfo::kVersion);
    const qsizetype plus = full.indexOf(u'+');
    QString text = plus < 0 ? full : full.left(plus) + QStringLiteral(" (") + full.mid(plus + 1) + u')';
    if (const std::optional<int> patch = AppState::instance().currentPatchVersion())
        text += QStringLiteral(" patch ") + QString::number(*patch);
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
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return ApiEncoding::realText(d);
    }
    default:
        return std::nullopt;
    }
}

} // namespace OnboardingSupport
