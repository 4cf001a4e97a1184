// The internet check, the app-use report and the version text.

#include "common/utils/utils_app.h"
#include "common/services/api_reply.h"

#include "common/notifiers/app_state.h"
#include "common/platform/product_info.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/secure_storage_service.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/patch_version_utils.h"
#include "common/utils/session_utils.h"

#include <QPointer>

namespace Utils {

QCoro::Task<bool> isDeviceConnectedToInternet()
{
    QPointer<ConnectivityProbe> probe = AppState::instance().connectivityProbe();
    // Without a probe the answer is false and AppState keeps the value it had, so a false from
    // here does not always mean that a probe failed.
    if (!probe)
        co_return false;
    const bool reachable = co_await probe->hasInternetAccess();
    AppState::instance().setDeviceHasInternetConnection(reachable);
    co_return reachable;
}

QCoro::Task<void> processAppUseDetailsFromProfileJSON(QJsonObject profile)
{
    AppState &state = AppState::instance();
    const QJsonValue used = profile.value(QStringLiteral("has_used_desktop_app"));
    // A missing key, null, the number 1 or the text "true" does not count as used. Nothing here
    // clears the flag, so a profile that says false cannot undo an earlier true.
    if (used.isBool() && used.toBool())
        state.setUserHasUsedDesktopApp();
    if (!state.userHasUsedDesktopApp()) {
        // Started and left to run; the next profile tries again while the flag is false.
        saveAppUseDetailsToAPI();
    }
    co_return;
}

QCoro::Task<void> saveAppUseDetailsToAPI()
{
    // When started from processAppUseDetailsFromProfileJSON nobody awaits this task, so an
    // exception from the login check, the request, the keyword or the storage write has to end
    // here. New awaits belong inside the try for the same reason.
    try {
        if (!co_await userIsLoggedIn())
            co_return;
        ApiMap fields;
        fields.set(QStringLiteral("is_desktop_app"), true);
        const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::recordAppUse(), true,
                                                              std::move(fields)));
        if (!reply.success())
            co_return;
        const QString keyword = co_await getLoggedInUserProfileKeyword();
        co_await SecureStorageService::writeData(SharedPreferenceUtils::getAppUseSharedPreferencesKey(keyword),
                                                 QStringLiteral("1"));
    } catch (...) {
    }
}

QCoro::Task<QString> getVersionBuildAndPatchNumbers()
{
    const QString full = QString::fromUtf8(ProductInfo::kVersion);
    // Split at the first plus: "1.4.0+27" gives version "1.4.0" and build "27", shown as "1.4.0
    // (27)".
    const qsizetype plus = full.indexOf(QLatin1Char('+'));
    const QString version = plus < 0 ? full : full.left(plus);
    const QString build = plus < 0 ? QString() : full.mid(plus + 1);
    QString text = version + QStringLiteral(" (") + build + QStringLiteral(")");
    // The result of this call is dropped and the number is read from AppState right after, so the
    // two must stay in this order.
    co_await PatchVersionUtils::instance().getCurrentPatchVersion();
    if (const std::optional<int> patch = AppState::instance().currentPatchVersion())
        text += QStringLiteral(" patch ") + QString::number(*patch);
    co_return text;
}

} // namespace Utils
