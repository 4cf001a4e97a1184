/*
 * Relays profile changes of UserSession to the home header and starts the loads of a signed-in
 * session. The getters read UserSession afresh, so forwarding its signals is enough to keep them
 * current. The bootstrap runs in a fixed order: stored token, token check, then the profile, the
 * loads called with true and those called with false. Most of these loads are started and not
 * awaited, and what they fetch does not pass through this model. The bar may be destroyed during a
 * wait, so code after one reaches it through a QPointer.
 */
#include "components/home/top_profile_bar_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/actions/discover/discover_actions.h"
#include "common/actions/library/library_actions.h"
#include "common/notifiers/filters_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/upload/presigned_upload.h"
#include "common/player/playlist_functions.h"
#include "common/services/api_service.h"
#include "common/services/session_state.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/utils_app.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_media.h"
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

TopProfileBarModel::TopProfileBarModel(QObject *parent) : FFModel(parent)
{
    // All three sources feed one signal because the name, account count, unread dot and photo
    // properties share profileChanged as their NOTIFY.
    connect(&UserSession::instance(), &UserSession::userProfileChanged, this, &TopProfileBarModel::profileChanged);
    connect(&UserSession::instance(), &UserSession::userProfileAccountsChanged, this, &TopProfileBarModel::profileChanged);
    connect(&UserSession::instance(), &UserSession::userProfilePhotoUrlChanged, this, &TopProfileBarModel::profileChanged);
}

QString TopProfileBarModel::greetingForHour(int hour)
{
    // The tests rely on their ascending order: hour 12 fails the first and passes the second,
    // while 17 fails both and reaches the evening text.
    if (hour < 12)
        return QStringLiteral("Good Morning");
    if (hour < 17)
        return QStringLiteral("Good Afternoon");
    return QStringLiteral("Good Evening");
}

QString TopProfileBarModel::profileName() const
{
    return UserSession::instance().profile().name;
}

bool TopProfileBarModel::hasMultipleAccounts() const
{
    // The count includes the acting account, so two accounts are the least that leave another one
    // to switch to.
    return UserSession::instance().accounts().size() > 1;
}

bool TopProfileBarModel::showUnreadDot() const
{
    return UserSession::instance().profile().hasUnreadMessages;
}

QString TopProfileBarModel::photoUrl() const { return UserSession::instance().userProfilePhotoUrl(); }

bool TopProfileBarModel::showPhoto() const { return Utils::isImageUrlExtensionCheck(photoUrl()); }

QCoro::QmlTask TopProfileBarModel::initCoreAppData() { return runBootstrap(); }

QCoro::Task<void> TopProfileBarModel::runBootstrap()
{
    if (m_started)
        co_return;
    // Set before the first co_await, so a second call made while the token check is still pending
    // returns at once.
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

    // The player socket is not opened here: the player's start opens it, once
    // the audio player exists, for a stored session and after each sign-in.
    getUserDetails();
    // Called before preloadAppData, so the balance, rate, token and wallet calls with true start
    // ahead of their counterparts with false.
    loadCachedAppData();
    preloadAppData();

    // Taken once per bar, so the greeting stays empty when the bootstrap stops earlier.
    m_greeting = greetingForHour(QTime::currentTime().hour());
    Q_EMIT greetingChanged();
}

QCoro::Task<void> TopProfileBarModel::getUserDetails()
{
    // A profile that is already valid in UserSession spares the request.
    if (!UserSession::instance().profile().isValid())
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

    // Captures only a copy of the flag: the callback works on singletons and needs neither the bar
    // nor this coroutine to be alive. Offline, loadLibrary gets true first and false last.
    FrameScheduler::afterFrame([online] {
        DiscoverActions::instance().preloadForSession(online);
        LibraryActions::instance().loadLibrary(!online, std::nullopt, QJsonValue(), online);
    });

    GlobalAPIActions::getExistingUserPlaylists();
    GlobalAPIActions::getNFTConstants();
    GlobalAPIActions::getSaucerSwapTokens(false);

    // Awaited, unlike the calls above, so the collectibles and transactions preloads are scheduled
    // only after the wallet call has finished.
    co_await GlobalAPIActions::getUserWallet(false);

    // The page size is taken only while the bar is still there; the wallet
    // preloads run regardless.
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            FiltersState::instance().setDefaultListingsCount(Utils::calculateDefaultListingsCountForGrid());
        if (!WalletState::instance().preloadedCollectibles())
            GlobalAPIActions::preloadUserWalletNFTDetails();
        GlobalAPIActions::preloadUserWalletTransactions();
    });
}

void TopProfileBarModel::tapSwitchProfile()
{
    // An unregistered sheet makes the tap do nothing, as a single account does.
    if (!hasMultipleAccounts() || !ViewRegistry::instance().contains(kSwitchProfileDropup))
        return;
    QObject *context = view() ? view() : this;
    // The sheet's result is not used.
    DropupUtils::showDropup(DropupWidget::named(kSwitchProfileDropup), context,
                            0.6 * WindowMetrics::instance().windowSize().height());
}

void TopProfileBarModel::openFanmail()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::fanmail().push();
}

void TopProfileBarModel::openSettings()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::settings().push();
}

void TopProfileBarModel::openOwnProfile()
{
    const SessionProfile &profile = UserSession::instance().profile();
    // Returns before the haptic pulse, so a tap while no valid profile is loaded gives no feedback
    // and pushes no page.
    if (!profile.isValid())
        return;
    HapticFeedback::instance().lightImpact();
    NavRequest::profile(profile.keyword).push();
}
