#include "components/home/top_profile_bar_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/actions/library/library_actions.h"
#include "common/upload/presigned_upload.h"
#include "common/notifiers/app_state.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/player/playlist_functions.h"
#include "common/services/api_service.h"
#include "common/services/session_state.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/utils_app.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_media.h"
#include "components/home/session_bootstrap_hooks.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"
#include "ff/nav/serialization_util.h"
#include "ff/nav/view_registry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTime>

namespace {

bool topBarIsEmptyJson(const QJsonValue &value)
{
    if (value.isObject())
        return value.toObject().isEmpty();
    if (value.isArray())
        return value.toArray().isEmpty();
    return value.isNull() || value.isUndefined();
}

void topBarPush(const QString &name, const QueryParams &params = {})
{
    if (AppRouter *router = AppRouter::current())
        router->pushNamed(name, params);
}

} // namespace

TopProfileBarModel::TopProfileBarModel(QObject *parent) : FFModel(parent)
{
    AppState &app = AppState::instance();
    connect(&app, &AppState::userProfileChanged, this, &TopProfileBarModel::profileChanged);
    connect(&app, &AppState::userProfileAccountsChanged, this, &TopProfileBarModel::profileChanged);
    connect(&app, &AppState::userProfilePhotoUrlChanged, this, &TopProfileBarModel::profileChanged);
}

QString TopProfileBarModel::greetingForHour(int hour)
{
    if (hour < 12)
        return QStringLiteral("Good Morning");
    if (hour < 17)
        return QStringLiteral("Good Afternoon");
    return QStringLiteral("Good Evening");
}

QString TopProfileBarModel::profileName() const
{
    return AppState::instance().userProfileObject().value(QLatin1String("name")).toString();
}

bool TopProfileBarModel::hasMultipleAccounts() const
{
    return AppState::instance().userProfileAccounts().toArray().size() > 1;
}

bool TopProfileBarModel::showUnreadDot() const
{
    return AppState::instance().userProfileObject().value(QLatin1String("unread_message_count")).toDouble() > 0;
}

QString TopProfileBarModel::photoUrl() const { return AppState::instance().userProfilePhotoUrl(); }

bool TopProfileBarModel::showPhoto() const { return Utils::isImageUrlExtensionCheck(photoUrl()); }

QCoro::QmlTask TopProfileBarModel::initCoreAppData() { return runBootstrap(); }

QCoro::Task<void> TopProfileBarModel::runBootstrap()
{
    if (m_started)
        co_return;
    m_started = true;
    Q_EMIT bootstrapChanged();
    QPointer<TopProfileBarModel> self(this);

    // Without a stored session there is nothing to start: every read would
    // only end in a logout.
    const bool hasSession = (co_await APIService::getJWTRefreshToken()).has_value();
    if (hasSession)
        co_await APIService::verifyValidityOfCurrentJWTTokens();
    // A refused token has started the logout: whatever the bootstrap would
    // load now belongs to a session that is over and would outlive it.
    if (!hasSession || SessionState::isLoggingOut()) {
        if (self) {
            self->m_stopped = true;
            Q_EMIT self->bootstrapChanged();
        }
        co_return;
    }
    if (!self)
        co_return;

    PlayerStateSyncWebSocketService::instance().openWebSocketConnection();
    getUserDetails();
    loadCachedAppData();
    preloadAppData();

    m_greeting = greetingForHour(QTime::currentTime().hour());
    Q_EMIT greetingChanged();
}

QCoro::Task<void> TopProfileBarModel::getUserDetails()
{
    if (topBarIsEmptyJson(AppState::instance().userProfile()))
        co_await GlobalAPIActions::getUserProfile(false);
}

void TopProfileBarModel::loadCachedAppData()
{
    GlobalAPIActions::getPLIMBalance(true);
    GlobalAPIActions::getPLIMRate(true);
    GlobalAPIActions::getSaucerSwapTokens(true);
    GlobalAPIActions::getUserWallet(true);
}

QCoro::Task<void> TopProfileBarModel::preloadAppData()
{
    QPointer<TopProfileBarModel> self(this);
    const bool online = co_await Utils::isDeviceConnectedToInternet();

    GlobalAPIActions::getPLIMBalance(false);
    GlobalAPIActions::getPLIMRate(false);
    PlaylistFunctions::getPlayQueue();
    // Song uploads a quit cut short are reported as failed once per session start.
    if (online)
        PendingSongReports::reportLeftovers(); // started, not awaited

    FrameScheduler::afterFrame([online] {
        if (const auto &discover = SessionBootstrapHooks::instance().preloadDiscover)
            discover(online);
        LibraryActions::instance().loadLibrary(!online, std::nullopt, QJsonValue(), online);
    });

    GlobalAPIActions::getExistingUserPlaylists();
    GlobalAPIActions::getNFTConstants();
    GlobalAPIActions::getSaucerSwapTokens(false);

    co_await GlobalAPIActions::getUserWallet(false);

    // The page size is taken only while the bar is still there; the wallet
    // preloads run regardless.
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            AppState::instance().setDefaultListingsCount(Utils::calculateDefaultListingsCountForGrid());
        if (topBarIsEmptyJson(AppState::instance().preloadedUserWalletNFTDetails()))
            GlobalAPIActions::preloadUserWalletNFTDetails();
        GlobalAPIActions::preloadUserWalletTransactions();
    });
}

void TopProfileBarModel::tapSwitchProfile()
{
    if (!hasMultipleAccounts() || !ViewRegistry::instance().contains(kSwitchProfileDropup))
        return;
    QObject *context = view() ? view() : this;
    // The sheet's result is not used.
    DropupUtils::showDropup(DropupWidget::named(kSwitchProfileDropup), context,
                            0.6 * AppState::instance().windowSize().height());
}

void TopProfileBarModel::openFanmail()
{
    HapticFeedback::instance().lightImpact();
    topBarPush(QStringLiteral("FanmailChatHistoryScreen"));
}

void TopProfileBarModel::openSettings()
{
    HapticFeedback::instance().lightImpact();
    topBarPush(QStringLiteral("SettingsScreen"));
}

void TopProfileBarModel::openOwnProfile()
{
    const QJsonObject profile = AppState::instance().userProfileObject();
    if (profile.isEmpty())
        return;
    HapticFeedback::instance().lightImpact();
    const std::optional<QString> keyword =
        serializeParam(profile.value(QLatin1String("keyword")).toVariant(), ParamType::String);
    topBarPush(QStringLiteral("ProfileScreen"), {{QStringLiteral("profileKeyword"), keyword.value_or(QString())}});
}
