#include "common/utils/session_utils.h"

#include "common/actions/discover/discover_actions.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "common/player/player_actions.h"
#include "common/player/shared_player_functions.h"
#include "common/services/endpoints.h"
#include "common/services/api_service.h"
#include "common/services/secure_storage_service.h"
#include "common/services/session_timings.h"
#include "common/services/session_state.h"
#include "common/utils/async_event.h"
#include "common/utils/jwt_utils.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"
#include "ff/nav/navigation.h"
#include "ff/nav/route_table.h"

#include <QCoroSignal>
#include <QTimer>

namespace Utils {
namespace {
QSharedPointer<AsyncEvent> s_logoutInProgress;

// The API client ends sessions through this logout; it cannot include this
// module, which sends through it. In place once the library has loaded.
[[maybe_unused]] const bool s_apiEndsSessionsHere = [] {
    APIService::setSessionEndHandler([] { logoutUser(); });
    return true;
}();

// A coarse timer may fire a little early; this wait must not.
QCoro::Task<void> waitAtLeast(int ms)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(ms);
    co_await qCoro(&timer, &QTimer::timeout);
}
} // namespace

QCoro::Task<bool> userIsLoggedIn()
{
    const std::optional<QString> refreshToken = co_await APIService::getJWTRefreshToken();
    co_return refreshToken.has_value();
}

QCoro::Task<QString> getLoggedInUserProfileKeyword()
{
    const std::optional<QString> keyword =
        co_await SecureStorageService::readData(QStringLiteral("userProfileKeyword"));
    co_return keyword ? *keyword : QStringLiteral("null");
}

QCoro::Task<QString> getActingProfileKeyword()
{
    const QString acting = UserSession::instance().profile().keyword;
    if (!acting.isEmpty())
        co_return acting;
    co_return co_await getLoggedInUserProfileKeyword();
}

const QStringList &onboardingRoutes() { return RouteTable::onboardingPaths(); }

bool isOnAnOnboardingPage()
{
    // Before the root page stack is up, or without the application's router,
    // no page is on screen.
    const AppRouter *router = AppRouter::current();
    if (!router || !Navigation::instance().isShown(Navigation::kRootNavigator))
        return false;
    return onboardingRoutes().contains(GoRouterLocation::location(router));
}

QCoro::Task<void> logoutUser()
{
    if (isOnAnOnboardingPage())
        co_return;
    // One logout at a time: a second call waits for the running one.
    if (s_logoutInProgress) {
        const QSharedPointer<AsyncEvent> running = s_logoutInProgress;
        co_await AsyncEvent::wait(running);
        co_return;
    }
    const auto done = QSharedPointer<AsyncEvent>::create();
    s_logoutInProgress = done;
    struct Finish {
        QSharedPointer<AsyncEvent> done;
        ~Finish()
        {
            SessionState::setLoggingOut(false);
            SessionState::bumpGeneration();
            if (s_logoutInProgress == done)
                s_logoutInProgress.reset();
            done->set();
        }
    } finish{done};

    // Refreshes that finish from here on store nothing.
    SessionState::setLoggingOut(true);
    SessionState::bumpGeneration();
    const quint64 generation = SessionState::generation();
    APIService::cancelAllOngoingAPIRequests();

    co_await deletePlayer();
    co_await makeLogoutAPIRequest();
    {
        SessionState::StoreLock lock = co_await SessionState::lockStore();
        // A session stored since this logout began is newer than the one
        // being ended: it keeps the stores, the state and the screen.
        if (SessionState::generation() != generation)
            co_return;
        co_await SecureStorageService::clearAllData();
    }
    // The next user of this process starts clean.
    UserSession::instance().reset();
    WalletState::instance().reset();
    AppState::instance().setSongPlayabilityCheckInProgress(false);
    DiscoverActions::resetForLogout();

    AppRouter *router = AppRouter::current();
    if (router && !isOnAnOnboardingPage())
        router->go(NavRequest::welcome());
}

QCoro::Task<void> makeLogoutAPIRequest()
{
    const std::optional<QString> accessToken = co_await APIService::getJWTAccessToken(false);
    const std::optional<QString> refreshToken = co_await APIService::getJWTRefreshToken();

    APIService::Request request;
    request.method = "GET";
    request.url = AuthEndpoints::logout();
    request.headers = {
        {"Content-type", "application/json; charset=utf-8"},
        {"Authorization", accessToken ? "Bearer " + accessToken->toUtf8() : QByteArray("None")},
    };
    request.query = ApiMap{{QStringLiteral("refresh_token"), ApiValue(refreshToken)}};
    request.useSharedCancelToken = false;
    co_await APIService::send(std::move(request)); // the outcome changes nothing
}

QCoro::Task<void> deletePlayer()
{
    co_await SharedPlayerFunctions::stop();
    PlayerActions::resetPlayStates();
    PlayerActions::clearPlayQueuesAndQueueStates();
    PlayerActions::forgetUserPlayData();
    MusicPlayState &state = MusicPlayState::instance();
    state.setShowBottomPlayer(false);
    state.setMobileBottomPlayerPositionY(state.initialMobileBottomPlayerPositionY());
    co_await waitAtLeast(SessionTimings::currentSongClearDelayMs());
    MusicPlayState::instance().clearCurrentSong();
}

} // namespace Utils
