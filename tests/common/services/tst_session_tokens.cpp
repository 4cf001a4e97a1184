// Session tokens, refresh, verification and logout against the fake platform.
#include "support/test_registry.h"
#include "common/notifiers/music_play_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "common/player/player_hooks.h"
#include "common/player/shared_player_functions.h"
#include "common/player/windows_audio_player.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/session_timings.h"
#include "common/services/session_state.h"
#include "common/utils/session_utils.h"

#include "support/api_test_support.h"
#include "support/scripted_audio_player_backend.h"
#include "support/test_views.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace ApiTestSupport;

namespace {
// Stands for an ordinary authenticated endpoint; the tests read from its requests which token was
// attached.
const QString kPath = QStringLiteral("/api/v1/test/thing");
// Endpoints are full URLs, while the fake platform registers and counts requests by path.
QString pathOf(const QString &endpoint) { return QUrl(endpoint).path(); }
QString refreshPath() { return pathOf(AuthEndpoints::refreshJWTToken()); }
QString verifyPath() { return pathOf(AuthEndpoints::verifyJWTToken()); }
const QString kLogoutPath = QStringLiteral("/logout");

// The process's audio player, made on first use with a scripted output.
ScriptedAudioPlayerBackend *audioOutput()
{
    // The player is a singleton that outlasts a single test, so it is set up once and later calls
    // return the same backend. Tests therefore call clearLog() before they count calls.
    if (!WindowsAudioPlayer::instance().initialized()) {
        // The hook has to be in place before initAudioPlayer(), which is where the backend gets
        // created.
        PlayerHooks::instance().createAudioPlayerBackend = [] {
            return std::unique_ptr<AudioPlayerBackend>(new ScriptedAudioPlayerBackend);
        };
        QCoro::waitFor(SharedPlayerFunctions::initAudioPlayer());
    }
    return qobject_cast<ScriptedAudioPlayerBackend *>(WindowsAudioPlayer::instance().player());
}

// The successful answer of the refresh endpoint: both tokens as text. Tests change it with held()
// or withDelay() to control when it arrives.
ScriptedReply newPair(const QString &access, const QString &refresh)
{
    return ScriptedReply::json(QJsonObject{{"access", access}, {"refresh", refresh}});
}
} // namespace

// The cases share one fake platform and the process-wide singletons, so each relies on init() for
// a clean start and scripts the replies it needs itself.
class TestSessionTokens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void accessToken_data();
    void accessToken();
    void refreshRequestShape();
    void missingAccessTokenLogsOutAndSendsNone();
    void loginState_data();
    void loginState();
    void profileKeyword();

    void verification_data();
    void verification();
    void verdictOnASpentTokenEndsNoSession_data();
    void verdictOnASpentTokenEndsNoSession();

    void logoutRunsItsStepsInOrder();
    void logoutRequestWithExpiredTokens();
    void logoutOnOnboardingRouteChangesNothing_data();
    void logoutOnOnboardingRouteChangesNothing();
    void logoutCancelsRequestsInFlight();

    void concurrentRequestsShareOneRefresh();
    void refreshFinishingAfterLogoutRevivesNothing();
    void refreshDoesNotOverwriteANewerSession();
    void logoutRunsOnceAtATime();
    void sessionStoredDuringLogoutSurvivesIt();
    void staleReplyEndsNoNewSession_data();
    void staleReplyEndsNoNewSession();

private:
    QString url(const QString &path = kPath) const { return m_platform.origin() + path; }
    FakePlatform m_platform;
};

void TestSessionTokens::initTestCase()
{
    QVERIFY(startPlatform(m_platform));
}

void TestSessionTokens::init()
{
    resetSession(m_platform);
    // Short enough for quick tests but still measurable: logoutRunsItsStepsInOrder() checks that
    // at least these 100 ms pass between stopping the player and clearing the song.
    SessionTimings::setCurrentSongClearDelayMs(100);
    // Default answer for GET on the test path. A test that needs a refusal or a held reply
    // registers its own over it.
    m_platform.on("GET", kPath, ScriptedReply::json(QJsonObject{{"success", true}}));
}

// The rows vary what is stored, whether a refresh is wanted and how the platform answers it. An
// empty optional leaves the key unwritten, which differs from storing a blank text.
void TestSessionTokens::accessToken_data()
{
    QTest::addColumn<std::optional<QString>>("access");
    QTest::addColumn<std::optional<QString>>("refresh");
    QTest::addColumn<bool>("refreshIfExpired");
    QTest::addColumn<int>("refreshStatus");
    QTest::addColumn<QString>("expected"); // "stored", "new", or "" for none
    QTest::addColumn<int>("refreshRequests");

    const QString valid = validJwt("a"), expired = expiredJwt("a"), refresh = validJwt("r");
    using O = std::optional<QString>;
    QTest::newRow("valid") << O(valid) << O(refresh) << true << 200 << "stored" << 0;
    // A token without an expiry time counts as still valid, so no refresh is sent for it.
    QTest::newRow("without exp used indefinitely") << O(makeJwt(std::nullopt)) << O(refresh) << true << 200 << "stored" << 0;
    QTest::newRow("expired, refreshed") << O(expired) << O(refresh) << true << 200 << "new" << 1;
    QTest::newRow("expired, refresh refused") << O(expired) << O(refresh) << true << 401 << "" << 1;
    QTest::newRow("expired, no refresh wanted") << O(expired) << O(refresh) << false << 200 << "" << 0;
    // The refresh token's own expiry is checked locally, so no request is spent on one that cannot
    // work.
    QTest::newRow("expired, refresh token expired") << O(expired) << O(expiredJwt("r")) << true << 200 << "" << 0;
    // A refresh needs an access token that is present but expired. With none stored, or a blank
    // one, the good refresh token stays unused.
    QTest::newRow("absent, no refresh tried") << O() << O(refresh) << true << 200 << "" << 0;
    QTest::newRow("blank, no refresh tried") << O("   ") << O(refresh) << true << 200 << "" << 0;
    // Text that cannot be decoded is present, unlike a blank one, so it takes the expired path and
    // is refreshed.
    QTest::newRow("undecodable counts as expired") << O("not-a-jwt") << O(refresh) << true << 200 << "new" << 1;
}

void TestSessionTokens::accessToken()
{
    QFETCH(std::optional<QString>, access);
    QFETCH(std::optional<QString>, refresh);
    QFETCH(bool, refreshIfExpired);
    QFETCH(int, refreshStatus);
    QFETCH(QString, expected);
    QFETCH(int, refreshRequests);

    // Made from names other than "a" and "r", so the new pair can be told from the stored one.
    const QString newAccess = validJwt("new-a"), newRefresh = validJwt("new-r");
    if (refreshStatus == 200)
        m_platform.on("POST", refreshPath(), newPair(newAccess, newRefresh));
    else
        m_platform.on("POST", refreshPath(), ScriptedReply::json(QJsonObject{{"detail", "no"}, {"code", "token_not_valid"}}, refreshStatus));
    if (access)
        store("jwtAccessToken", *access);
    if (refresh)
        store("jwtRefreshToken", *refresh);

    // Calls the token lookup directly rather than through a request, which shows its result apart
    // from the logout that a request without a token sets off.
    const std::optional<QString> token = await(APIService::getJWTAccessToken(refreshIfExpired));
    // The count tells the rows without a token apart: "refresh refused" must have sent one
    // request, while "no refresh wanted" must have sent none.
    QCOMPARE(m_platform.requestCount(refreshPath()), refreshRequests);
    if (expected == "stored") {
        // Compared with the optional that was stored, so the token has to come back unchanged.
        QCOMPARE(token, access);
    } else if (expected == "new") {
        QCOMPARE(token, std::optional<QString>(newAccess));
        // The new pair must be in the store as well as returned. As the platform may rotate
        // refresh tokens, both halves have to be replaced together.
        QCOMPARE(stored("jwtAccessToken"), std::optional<QString>(newAccess));
        QCOMPARE(stored("jwtRefreshToken"), std::optional<QString>(newRefresh));
    } else {
        QVERIFY(!token.has_value());
        // A failed refresh stores nothing and logs nobody out by itself.
        QCOMPARE(stored("jwtAccessToken"), access);
        QCOMPARE(stored("jwtRefreshToken"), refresh);
    }
    QCOMPARE(m_platform.requestCount(kLogoutPath), 0);
}

void TestSessionTokens::refreshRequestShape()
{
    const QString refresh = validJwt("r");
    // Both tokens are stored so that the checks below can show which one is sent: the refresh
    // token goes in the form, and no access token goes in the header.
    storeTokens(expiredJwt(), refresh);
    m_platform.on("POST", refreshPath(), newPair(validJwt("a2"), validJwt("r2")));
    QVERIFY(await(APIService::refreshJWTTokens()).has_value());
    const RecordedRequest r = m_platform.lastRequest(refreshPath());
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.fieldNames(), QStringList{"refresh"});
    QCOMPARE(r.field("refresh"), refresh);
    QVERIFY(!r.hasHeader("Authorization"));
    // Only the beginning is compared because the boundary is generated.
    QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    QVERIFY(r.query.isEmpty());

    // A reply without both tokens as text stores nothing.
    storeTokens(expiredJwt(), refresh);
    // The access token in this reply is good but "refresh" is the number 5. Half a pair must not
    // be accepted, so the call gives nothing and the old refresh token stays.
    m_platform.on("POST", refreshPath(), ScriptedReply::json(QJsonObject{{"access", validJwt()}, {"refresh", 5}}).offTheContract());
    QVERIFY(!await(APIService::refreshJWTTokens()).has_value());
    QCOMPARE(stored("jwtRefreshToken"), std::optional<QString>(refresh));
}

void TestSessionTokens::missingAccessTokenLogsOutAndSendsNone()
{
    // A valid refresh token is not used when the access token is missing.
    store("jwtRefreshToken", validJwt("r"));
    const QJsonValue reply = await(APIService::getRequest(url()));
    QCOMPARE(reply.toObject().value("success"), QJsonValue(true));
    // The request still goes out, with the literal word "None" in the header, and its reply is
    // handed to the caller as usual.
    QCOMPARE(m_platform.lastRequest(kPath).header("Authorization"), QByteArray("None"));
    QCOMPARE(m_platform.requestCount(refreshPath()), 0);
    // The request does not wait for the logout it sets off, so both the logout's own request and
    // its effect on the store have to be waited for.
    QVERIFY(m_platform.waitForRequest(kLogoutPath));
    QTRY_VERIFY(!stored("jwtRefreshToken").has_value());
    // The store empties before that logout has ended; a refusal meanwhile
    // would join it rather than start its own.
    QTRY_VERIFY(!SessionState::isLoggingOut());

    // Expired with a refused refresh: the same.
    m_platform.clearRequests();
    storeTokens(expiredJwt(), validJwt("r"));
    m_platform.on("POST", refreshPath(), ScriptedReply::json(QJsonObject{{"code", "token_not_valid"}}, 401));
    // The reply is ignored. What counts is the header that was sent and the logout that follows
    // the refused refresh.
    await(APIService::postRequest(url(), true, ApiMap{{"a", 1}}));
    QCOMPARE(m_platform.lastRequest(kPath).header("Authorization"), QByteArray("None"));
    QVERIFY(m_platform.waitForRequest(kLogoutPath));
}

// Login state follows the refresh token alone: the test stores a valid access token in each row,
// and three of the four still count as logged out.
void TestSessionTokens::loginState_data()
{
    QTest::addColumn<std::optional<QString>>("refresh");
    QTest::addColumn<bool>("loggedIn");
    using O = std::optional<QString>;
    QTest::newRow("valid") << O(validJwt()) << true;
    QTest::newRow("expired, access still stored") << O(expiredJwt()) << false;
    QTest::newRow("blank") << O(" ") << false;
    QTest::newRow("absent") << O() << false;
}

void TestSessionTokens::loginState()
{
    QFETCH(std::optional<QString>, refresh);
    QFETCH(bool, loggedIn);
    // Held constant so that the refresh token is the only thing that differs between rows.
    store("jwtAccessToken", validJwt());
    if (refresh)
        store("jwtRefreshToken", *refresh);
    QCOMPARE(await(Utils::userIsLoggedIn()), loggedIn);
}

void TestSessionTokens::profileKeyword()
{
    // With nothing stored the result is the text "null", not an empty string, so callers have to
    // compare against that word.
    QCOMPARE(await(Utils::getLoggedInUserProfileKeyword()), QStringLiteral("null"));
    store("userProfileKeyword", "mk-artist");
    QCOMPARE(await(Utils::getLoggedInUserProfileKeyword()), QStringLiteral("mk-artist"));
}

// The outcome depends on the code in the body, compared without regard to case. A 401 by itself is
// not enough: "user_inactive" has that status and changes nothing, and neither does a body that is
// not JSON.
void TestSessionTokens::verification_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // "logout", "refresh", "none"
    QTest::newRow("valid") << 200 << QByteArray("{}") << "none";
    QTest::newRow("not valid") << 401 << QByteArray("{\"code\":\"token_not_valid\"}") << "logout";
    QTest::newRow("not valid in capitals") << 401 << QByteArray("{\"code\":\"TOKEN_NOT_VALID\"}") << "logout";
    // The platform's verdict counts over the local check: the stored refresh token is not expired
    // by its own date, yet this answer leads to a refresh.
    QTest::newRow("expired") << 401 << QByteArray("{\"code\":\"Token_Expired\"}") << "refresh";
    QTest::newRow("other code") << 401 << QByteArray("{\"code\":\"user_inactive\"}") << "none";
    QTest::newRow("no code") << 400 << QByteArray("{\"detail\":\"x\"}") << "none";
    QTest::newRow("markup") << 500 << QByteArray("<html></html>") << "none";
}

void TestSessionTokens::verification()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    const QString refresh = validJwt("r");
    storeTokens(validJwt("a"), refresh);
    ScriptedReply reply = ScriptedReply::json(QJsonValue(), status);
    reply.body = body;
    // The markup row is announced as HTML, so the reply looks like a server error page in its
    // header as well as in its body.
    reply.contentType = body.startsWith('<') ? "text/html" : "application/json";
    m_platform.on("POST", verifyPath(), reply);
    // Scripted for each row, although only the "refresh" outcome may use it; the request count
    // below shows whether it did.
    m_platform.on("POST", refreshPath(), newPair(validJwt("a2"), validJwt("r2")));

    await(APIService::verifyValidityOfCurrentJWTTokens());
    const RecordedRequest r = m_platform.lastRequest(verifyPath());
    QCOMPARE(r.fieldNames(), QStringList{"token"});
    // It is the refresh token that gets verified, not the access token.
    QCOMPARE(r.field("token"), refresh);
    QVERIFY(!r.hasHeader("Authorization"));

    if (outcome == "logout") {
        QVERIFY(m_platform.waitForRequest(kLogoutPath));
        // The logout runs on after the verification has returned, so the store is polled until it
        // is empty.
        QTRY_VERIFY(!stored("jwtRefreshToken").has_value());
    } else {
        QCOMPARE(m_platform.requestCount(refreshPath()), outcome == "refresh" ? 1 : 0);
        // A logout marks itself at once when it starts.
        QVERIFY(!SessionState::isLoggingOut());
        QCOMPARE(m_platform.requestCount(kLogoutPath), 0);
    }

    // Without a usable refresh token nothing is sent.
    m_platform.clearRequests();
    // Starts again from an empty store, so the expired refresh token is the only token the second
    // call can find.
    QCoro::waitFor(SecureStorageService::clearAllData());
    store("jwtRefreshToken", expiredJwt());
    await(APIService::verifyValidityOfCurrentJWTTokens());
    // Expiry is judged locally, before anything is sent.
    QCOMPARE(m_platform.requestCount(verifyPath()), 0);
}

void TestSessionTokens::verdictOnASpentTokenEndsNoSession_data()
{
    QTest::addColumn<QString>("order");
    // A page opening with the access token expired: its requests refresh the
    // pair while the session start verifies the refresh token it read.
    QTest::newRow("verified while the refresh is out") << "refresh out";
    QTest::newRow("verdict after the refresh stored its pair") << "refresh done";
}

void TestSessionTokens::verdictOnASpentTokenEndsNoSession()
{
    QFETCH(QString, order);
    // The platform rotates refresh tokens: the one used is spent at once.
    const QString firstRefresh = validJwt("r1");
    const QString newAccess = validJwt("a2"), newRefresh = validJwt("r2");
    storeTokens(expiredJwt(), firstRefresh);
    // Shared by both handlers: the refresh handler adds a token when it accepts it, and the verify
    // handler looks it up.
    QSet<QString> spent;
    const bool holdRefresh = order == "refresh out";
    m_platform.on("POST", refreshPath(), [&](const RecordedRequest &r) {
        const QString token = r.field("refresh");
        // The first token works once. A second refresh with it, or one with any other token, is
        // refused and would show up as a failed request or a logout.
        if (spent.contains(token) || token != firstRefresh)
            return ScriptedReply::json(QJsonObject{{"code", "token_not_valid"}}, 401);
        spent.insert(token);
        // The token is spent when the request arrives, even if the reply is held. That gap is what
        // the "refresh out" row tests.
        return holdRefresh ? newPair(newAccess, newRefresh).held() : newPair(newAccess, newRefresh);
    });
    // Verified beside the refresh, the token is already spent: with the
    // refresh out, at once; otherwise the platform takes the refresh first
    // and the verdict is held until then.
    m_platform.on("POST", verifyPath(), [&](const RecordedRequest &r) {
        // In "refresh out" the first token is already in the spent set, so this is false and the
        // 401 goes out at once. In "refresh done" the verification arrives first and this is true,
        // but the 401 is sent all the same and held until the refresh has finished.
        const bool valid = !spent.contains(r.field("token")) && r.field("token") == firstRefresh;
        if (holdRefresh && valid)
            return ScriptedReply::json(QJsonObject{});
        ScriptedReply reply = ScriptedReply::json(QJsonObject{{"code", "token_not_valid"}}, 401);
        reply.holdOpen = !holdRefresh;
        return reply;
    });

    QJsonValue answer;
    if (holdRefresh) {
        auto request = APIService::getRequest(url());
        // Proves that the refresh has reached the platform and spent the token before the
        // verification is started.
        QVERIFY(m_platform.waitForHeld(1));
        auto verify = APIService::verifyValidityOfCurrentJWTTokens();
        // The refresh is released only after the verification has arrived, so the two requests
        // overlap for certain.
        QVERIFY(m_platform.waitForRequest(verifyPath()));
        m_platform.releaseHeld();
        QCoro::waitFor(verify);
        answer = QCoro::waitFor(request);
    } else {
        // Verified first; the verdict comes once the refresh has spent the token.
        auto verify = APIService::verifyValidityOfCurrentJWTTokens();
        QVERIFY(m_platform.waitForHeld(1));
        // Runs to its end while the verdict is held: the token is refreshed, the new pair stored
        // and the request sent. The verdict then concerns a token that is no longer the stored
        // one.
        answer = QCoro::waitFor(APIService::getRequest(url()));
        m_platform.releaseHeld();
        QCoro::waitFor(verify);
    }
    QCOMPARE(answer.toObject().value("success"), QJsonValue(true));
    // These two checks keep the test honest: the verification must have carried the old token and
    // been refused, or there would be no verdict to survive.
    QCOMPARE(m_platform.lastRequest(verifyPath()).field("token"), firstRefresh);
    QCOMPARE(m_platform.lastRequest(verifyPath()).status, 401);
    QCOMPARE(m_platform.lastRequest(kPath).header("Authorization"), "Bearer " + newAccess.toUtf8());
    // A logout marks itself at once when it starts.
    QVERIFY(!SessionState::isLoggingOut());
    QCOMPARE(m_platform.requestCount(kLogoutPath), 0);
    QCOMPARE(stored("jwtAccessToken"), std::optional<QString>(newAccess));
    QCOMPARE(stored("jwtRefreshToken"), std::optional<QString>(newRefresh));
}

void TestSessionTokens::logoutRunsItsStepsInOrder()
{
    const QString access = validJwt("a"), refresh = validJwt("r");
    storeTokens(access, refresh);
    store("userProfileKeyword", "kw");
    UserSession::instance().setUserProfile(QJsonObject{{"id", 1}});
    WalletState::instance().setPLIMBalance(12);

    // Filled by the signal handlers below in the order in which things happen. Each handler
    // records a step only when the value has reached its cleared state, so other changes leave no
    // entry.
    QStringList steps;
    QElapsedTimer clock;
    qint64 stoppedAt = -1, songClearedAt = -1;
    // The player as a session leaves it: playing a song of a queue, with a
    // listen open and the user's server queue kept.
    ScriptedAudioPlayerBackend *out = audioOutput();
    out->clearLog();
    MusicPlayState &player = MusicPlayState::instance();
    // Every value is moved away from its cleared state, since resetting something already clear
    // would emit no change. This happens before the connections are made, so the setup itself is
    // not recorded.
    player.setIsPlaying(true);
    player.setListenId(ListenId::fromJson(44));
    player.setActivePlayerQueue(PlayerQueues::fromJson(QJsonArray{QJsonObject{{"entity", QJsonObject{{"id", 5}}}}}));
    player.setUserPlayQueue(PlayerQueues::fromJson(QJsonArray{QJsonObject{{"entity", QJsonObject{{"id", 6}}}}}));
    player.setShowBottomPlayer(true);
    player.setMobileBottomPlayerPositionY(player.initialMobileBottomPlayerPositionY() + 40);
    player.setCurrentSong(QJsonObject{{"id", 5}});
    // Context object for the connections. The player outlives this test and the handlers capture
    // local variables, so the connections must end with the function. Declared after the list and
    // the clock, it is destroyed before them.
    QObject watcher;
    QObject::connect(&player, &MusicPlayState::isPlayingChanged, &watcher, [&] {
        if (!player.isPlaying()) {
            // Also records whether the backend had been closed by then. The expected "closed=1"
            // means the output is shut before the playing flag drops.
            steps << QStringLiteral("stop closed=%1").arg(out->calls.contains("close"));
            stoppedAt = clock.elapsed();
        }
    });
    QObject::connect(&player, &MusicPlayState::listenIdChanged, &watcher, [&] {
        if (player.listenId().isEmpty())
            steps << "resetPlayStates";
    });
    QObject::connect(&player, &MusicPlayState::activePlayerQueueChanged, &watcher, [&] {
        if (player.activePlayerQueue().isEmpty())
            steps << "clearQueues";
    });
    QObject::connect(&player, &MusicPlayState::userPlayQueueChanged, &watcher, [&] {
        if (player.userPlayQueue().isEmpty())
            steps << "forgetUserQueue";
    });
    QObject::connect(&player, &MusicPlayState::showBottomPlayerChanged, &watcher, [&] {
        if (!player.showBottomPlayer())
            steps << "hideBottomPlayer";
    });
    QObject::connect(&player, &MusicPlayState::mobileBottomPlayerPositionYChanged, &watcher, [&] {
        if (player.mobileBottomPlayerPositionY() == player.initialMobileBottomPlayerPositionY())
            steps << "resetPosition";
    });
    QObject::connect(&player, &MusicPlayState::currentSongChanged, &watcher, [&] {
        if (!player.hasCurrentSong()) {
            steps << "clearSong";
            songClearedAt = clock.elapsed();
        }
    });
    m_platform.on("GET", kLogoutPath, [&](const RecordedRequest &) {
        // Added when the request arrives at the platform, which places the network step after the
        // local player steps and before the navigation.
        steps << "platform";
        return ScriptedReply::json(QJsonObject{{"success", true}});
    });
    TestViews::ScreenRouter screen;
    QObject::connect(screen.router(), &AppRouter::locationChanged, &watcher, [&](const QString &location) {
        // Records whether the profile was already gone when the welcome screen opened; "profile=1"
        // means it no longer was valid.
        if (location == QLatin1String("/WelcomeScreen"))
            steps << QStringLiteral("welcome profile=%1").arg(!UserSession::instance().profile().isValid());
    });

    clock.start();
    await(Utils::logoutUser());
    QCOMPARE(steps, (QStringList{"stop closed=1", "resetPlayStates", "clearQueues", "forgetUserQueue",
                                 "hideBottomPlayer", "resetPosition", "clearSong", "platform",
                                 "welcome profile=1"}));
    // The song stays for the delay set in init(). The actual gap is given as the failure message.
    QVERIFY2(songClearedAt - stoppedAt >= 100, qPrintable(QString::number(songClearedAt - stoppedAt)));
    QVERIFY(!stored("jwtAccessToken").has_value());
    QVERIFY(!WalletState::instance().plimBalance());

    const RecordedRequest r = m_platform.lastRequest(kLogoutPath);
    // The logout request is sent with the tokens of the session that is ending, so they have to be
    // read before the store is emptied.
    QCOMPARE(r.header("Authorization"), "Bearer " + access.toUtf8());
    QCOMPARE(r.header("Content-type"), QByteArray("application/json; charset=utf-8"));
    // The refresh token travels as a query parameter because the logout is a GET request.
    QCOMPARE(r.query, (QList<QPair<QString, QString>>{{"refresh_token", refresh}}));
}

void TestSessionTokens::logoutRequestWithExpiredTokens()
{
    // With both tokens expired there is nothing usable to send, and no refresh is tried just to
    // log out.
    storeTokens(expiredJwt(), expiredJwt());
    // The platform not answering well does not stop the local logout.
    m_platform.on("GET", kLogoutPath, ScriptedReply::text("<html>down</html>", 503, "text/html"));
    TestViews::ScreenRouter screen;
    await(Utils::logoutUser());
    const RecordedRequest r = m_platform.lastRequest(kLogoutPath);
    QCOMPARE(r.header("Authorization"), QByteArray("None"));
    // The parameter must be present although its value is empty; leaving it out would be a
    // different request.
    QCOMPARE(r.query.size(), 1);
    QCOMPARE(r.query[0].first, QStringLiteral("refresh_token"));
    QVERIFY(r.query[0].second.isEmpty());
    QVERIFY(r.hasQuery("refresh_token"));
    QCOMPARE(m_platform.requestCount(refreshPath()), 0);
    QCOMPARE(screen.location(), QStringLiteral("/WelcomeScreen"));
    QVERIFY(!stored("jwtAccessToken").has_value());
}

void TestSessionTokens::logoutOnOnboardingRouteChangesNothing_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("onboarding");
    // The rows come from the application's own list, so a route added there is tested without a
    // change here.
    for (const QString &route : Utils::onboardingRoutes())
        QTest::newRow(qPrintable(route)) << route << true;
    // The query part is ignored when the route is compared, but the path has to match in full:
    // "/SignInScreenExtra" does not count as "/SignInScreen".
    QTest::newRow("with query") << "/SignInScreen?next=x" << true;
    QTest::newRow("two-factor screen") << "/TwoFactorAuthCodeScreen" << false;
    QTest::newRow("prefix only") << "/SignInScreenExtra" << false;
}

void TestSessionTokens::logoutOnOnboardingRouteChangesNothing()
{
    QFETCH(QString, location);
    QFETCH(bool, onboarding);
    TestViews::ScreenRouter screen(location);
    QCOMPARE(Utils::isOnAnOnboardingPage(), onboarding);
    // The remaining rows exist for the check above; a logout from such a page is covered by other
    // tests.
    if (!onboarding)
        return;
    // A complete session is stored so that a logout would have something to remove.
    storeTokens(validJwt(), validJwt());
    store("userProfileKeyword", "kw");
    ScriptedAudioPlayerBackend *out = audioOutput();
    out->clearLog();
    const QJsonArray queue{QJsonObject{{"entity", QJsonObject{{"id", 5}}}}};
    MusicPlayState &player = MusicPlayState::instance();
    player.setActivePlayerQueue(PlayerQueues::fromJson(queue));
    player.setShowBottomPlayer(true);
    // Taken from the router rather than from the row, so the comparison does not depend on how the
    // router writes the location.
    const QString before = screen.location();
    QSignalSpy moves(screen.router(), &AppRouter::navigationChanged);
    await(Utils::logoutUser());
    QCOMPARE(moves.count(), 0);
    QCOMPARE(screen.location(), before);
    // The player plays on as it was.
    QVERIFY(out->calls.isEmpty());
    QCOMPARE(player.activePlayerQueue(), PlayerQueues::fromJson(queue));
    QVERIFY(player.showBottomPlayer());
    QCOMPARE(m_platform.requestCount(kLogoutPath), 0);
    QVERIFY(stored("jwtRefreshToken").has_value());
    QCOMPARE(stored("userProfileKeyword"), std::optional<QString>("kw"));

    // Without a navigator context the check is false.
    TestViews::setRootNavigatorShown(false);
    QVERIFY(!Utils::isOnAnOnboardingPage());
    // Restored because this setting is not local to the test and the following ones would inherit
    // it.
    TestViews::setRootNavigatorShown(true);
}

void TestSessionTokens::logoutCancelsRequestsInFlight()
{
    storeTokens(validJwt(), validJwt());
    // This reply is held and not released, so the request can end only by being cancelled. Without
    // the cancellation the last wait would not return.
    m_platform.on("GET", kPath, ScriptedReply::json(QJsonObject{{"success", true}}).held());
    auto request = APIService::getRequest(url());
    QVERIFY(m_platform.waitForHeld(1));
    await(Utils::logoutUser());
    // The caller of a cancelled request gets an ordinary reply object marked as an unknown error.
    QCOMPARE(QCoro::waitFor(request).toObject().value("isUnknownError"), QJsonValue(true));
}

void TestSessionTokens::concurrentRequestsShareOneRefresh()
{
    // The platform rotates refresh tokens: each one is good for a single refresh.
    const QString firstRefresh = validJwt("r1");
    const QString newAccess = validJwt("a2"), newRefresh = validJwt("r2");
    storeTokens(expiredJwt(), firstRefresh);
    QSet<QString> used;
    m_platform.on("POST", refreshPath(), [&](const RecordedRequest &r) {
        const QString token = r.field("refresh");
        // A second refresh would come with the same first token and be refused, so sharing one
        // refresh is what lets all three requests succeed.
        if (used.contains(token) || token != firstRefresh)
            return ScriptedReply::json(QJsonObject{{"code", "token_not_valid"}}, 401);
        used.insert(token);
        // The delay keeps the refresh out while the other requests begin, so they meet one already
        // under way.
        return newPair(newAccess, newRefresh).withDelay(50);
    });

    auto a = APIService::getRequest(url());
    auto b = APIService::postRequest(url(), true, ApiMap{{"x", 1}});
    // Registering this after the second request began is in time: that request is still waiting
    // for the new token and has not been sent.
    m_platform.on("POST", kPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    auto c = APIService::getRequest(url());
    QCOMPARE(QCoro::waitFor(a).toObject().value("success"), QJsonValue(true));
    QCOMPARE(QCoro::waitFor(b).toObject().value("success"), QJsonValue(true));
    QCOMPARE(QCoro::waitFor(c).toObject().value("success"), QJsonValue(true));

    QCOMPARE(m_platform.requestCount(refreshPath()), 1);
    // Includes the requests that only waited for the refresh; they too must carry the new token,
    // not the expired one.
    for (const RecordedRequest &r : m_platform.requests(kPath))
        QCOMPARE(r.header("Authorization"), "Bearer " + newAccess.toUtf8());
    QCOMPARE(m_platform.requestCount(kLogoutPath), 0);
    QCOMPARE(stored("jwtRefreshToken"), std::optional<QString>(newRefresh));
}

void TestSessionTokens::refreshFinishingAfterLogoutRevivesNothing()
{
    storeTokens(expiredJwt(), validJwt("r"));
    m_platform.on("POST", refreshPath(), newPair(validJwt("late-a"), validJwt("late-r")).held());
    auto request = APIService::getRequest(url());
    // The refresh has reached the platform, but the request that needs it has not been sent yet,
    // so the logout has no reply of that request to cancel.
    QVERIFY(m_platform.waitForHeld(1));

    await(Utils::logoutUser());
    QVERIFY(!stored("jwtAccessToken").has_value());
    m_platform.releaseHeld();
    // The waiting request continues after the late refresh. The pair is dropped because its
    // session has ended, so the request goes out without a token.
    QCOMPARE(QCoro::waitFor(request).toObject().value("success"), QJsonValue(true));
    QCOMPARE(m_platform.lastRequest(kPath).header("Authorization"), QByteArray("None"));
    // The session it was sent in has ended already: no second logout.
    QVERIFY(!SessionState::isLoggingOut());
    // The one logout is the one called above. A missing token sets off a logout in a live session,
    // as missingAccessTokenLogsOutAndSendsNone() shows, and that must not happen here.
    QCOMPARE(m_platform.requestCount(kLogoutPath), 1);
    QVERIFY(!stored("jwtAccessToken").has_value());
    QVERIFY(!stored("jwtRefreshToken").has_value());
}

void TestSessionTokens::refreshDoesNotOverwriteANewerSession()
{
    storeTokens(expiredJwt(), validJwt("old-r"));
    m_platform.on("POST", refreshPath(), newPair(validJwt("old-a2"), validJwt("old-r2")).held());
    // Called without an argument, which includes refreshing an expired token, as the held refresh
    // request then shows.
    auto token = APIService::getJWTAccessToken();
    QVERIFY(m_platform.waitForHeld(1));

    // A sign-in stores a new session while the old refresh is still out.
    const QString signedInAccess = validJwt("new-a"), signedInRefresh = validJwt("new-r");
    await(APIService::storeJWTTokens(signedInAccess, signedInRefresh));
    m_platform.releaseHeld();
    // The caller gets neither the late "old-a2" token nor the one just signed in with: the session
    // it asked for is over.
    QVERIFY(!QCoro::waitFor(token).has_value());
    QCOMPARE(stored("jwtAccessToken"), std::optional<QString>(signedInAccess));
    QCOMPARE(stored("jwtRefreshToken"), std::optional<QString>(signedInRefresh));
}

void TestSessionTokens::logoutRunsOnceAtATime()
{
    storeTokens(validJwt(), validJwt());
    ScriptedAudioPlayerBackend *out = audioOutput();
    out->clearLog();
    // Counts how often the backend was closed since clearLog(), once for each logout that really
    // ran.
    const auto stops = [out] { return out->calls.count("close"); };
    TestViews::ScreenRouter screen;
    QSignalSpy moves(screen.router(), &AppRouter::navigationChanged);
    auto first = Utils::logoutUser();
    auto second = Utils::logoutUser();
    // The second call is awaited first on purpose. If it returned early, the first task would not
    // be ready at the check below.
    QCoro::waitFor(second);
    // The second call returned only once the first had finished.
    QVERIFY(first.isReady());
    QCoro::waitFor(first);
    QCOMPARE(stops(), 1);
    // One way to the welcome screen.
    QCOMPARE(moves.count(), 1);
    QCOMPARE(screen.location(), QStringLiteral("/WelcomeScreen"));
    QCOMPARE(m_platform.requestCount(kLogoutPath), 1);

    // A later logout, from a page outside onboarding, runs again.
    screen.router()->go(QStringLiteral("/HomeScreen"));
    await(Utils::logoutUser());
    // The tokens were already gone at this point; a logout does its local steps even without a
    // stored session.
    QCOMPARE(stops(), 2);
}

void TestSessionTokens::sessionStoredDuringLogoutSurvivesIt()
{
    storeTokens(validJwt("old-a"), validJwt("old-r"));
    const QString newAccess = validJwt("new-a"), newRefresh = validJwt("new-r");
    // Empty until the handler starts the sign-in. The task is kept so that the test can wait for
    // it after the logout.
    std::optional<QCoro::Task<void>> signIn;
    m_platform.on("GET", kLogoutPath, [&](const RecordedRequest &) {
        // The sign-in begins while the logout waits for the platform's answer, so the store
        // changes owner in the middle of the logout.
        signIn.emplace(APIService::storeJWTTokens(newAccess, newRefresh));
        // The delay gives the sign-in time to store its pair before the logout goes on to the
        // steps that follow the answer.
        return ScriptedReply::json(QJsonObject{{"success", true}}).withDelay(30);
    });
    TestViews::ScreenRouter screen;
    await(Utils::logoutUser());
    QVERIFY(signIn.has_value());
    QCoro::waitFor(*signIn);
    QCOMPARE(stored("jwtAccessToken"), std::optional<QString>(newAccess));
    QCOMPARE(stored("jwtRefreshToken"), std::optional<QString>(newRefresh));
    // The screen stays where it was: the logout must not send the newly signed-in user to the
    // welcome screen.
    QCOMPARE(screen.location(), QStringLiteral("/HomeScreen"));
}

void TestSessionTokens::staleReplyEndsNoNewSession_data()
{
    QTest::addColumn<QString>("path");      // what ends the session: a refusal, the verdict or the refresh
    QTest::addColumn<bool>("switched");     // another user signed in before the answer came
    // Three ways to end a session, each with and without a change of user, give six rows. The
    // unswitched ones show that the same answer does end its own session.
    for (const bool switched : {false, true}) {
        const char *when = switched ? "after another user signed in" : "in the same session";
        QTest::newRow(qPrintable(QStringLiteral("refusal with logoutUser, %1").arg(when))) << "refusal" << switched;
        QTest::newRow(qPrintable(QStringLiteral("token not valid, %1").arg(when))) << "verdict" << switched;
        QTest::newRow(qPrintable(QStringLiteral("refresh refused, %1").arg(when))) << "refresh" << switched;
    }
}

void TestSessionTokens::staleReplyEndsNoNewSession()
{
    QFETCH(QString, path);
    QFETCH(bool, switched);
    // The first user's request is out when the second user signs in; its
    // answer ends the session it was sent in, never the second user's.
    const QString newAccess = validJwt("b-a"), newRefresh = validJwt("b-r");
    ScriptedReply notValid = ScriptedReply::json(QJsonObject{{"detail", "no"}, {"code", "token_not_valid"}}, 401);
    // Two optionals because the calls have different result types. Each row fills one of them, and
    // the waits below skip the other.
    std::optional<QCoro::Task<void>> verify;
    std::optional<QCoro::Task<QJsonValue>> request;
    if (path == "refusal") {
        storeTokens(validJwt("a-a"), validJwt("a-r"));
        m_platform.on("GET", kPath, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Session ended"},
                                                                     {"logoutUser", true}}, 403).held());
        // The access token is valid here, so the request itself goes out and its refusal, marked
        // with "logoutUser", is the reply being held.
        request.emplace(APIService::getRequest(url()));
    } else if (path == "verdict") {
        storeTokens(validJwt("a-a"), validJwt("a-r"));
        m_platform.on("POST", verifyPath(), notValid.held());
        verify.emplace(APIService::verifyValidityOfCurrentJWTTokens());
    } else {
        // The access token is expired, so the request first asks for a refresh, and it is this
        // refresh that is held and then refused.
        storeTokens(expiredJwt("a-a"), validJwt("a-r"));
        m_platform.on("POST", refreshPath(), notValid.held());
        request.emplace(APIService::getRequest(url()));
    }
    // Makes sure the first user's request is out before the second user's tokens are stored. The
    // other order would send it in the new session.
    QVERIFY(m_platform.waitForHeld(1));
    if (switched)
        await(APIService::storeJWTTokens(newAccess, newRefresh));
    m_platform.releaseHeld();
    if (request)
        QCoro::waitFor(*request);
    if (verify)
        QCoro::waitFor(*verify);

    if (!switched) {
        // The logout is not part of the awaited call, so its request is waited for, and then its
        // end, before the store is checked.
        QVERIFY(m_platform.waitForRequest(kLogoutPath));
        QTRY_VERIFY(!SessionState::isLoggingOut());
        QVERIFY(!stored("jwtRefreshToken").has_value());
        return;
    }
    // A logout marks itself at once when it starts, and sends its request before it ends.
    QVERIFY(!SessionState::isLoggingOut());
    QCOMPARE(m_platform.requestCount(kLogoutPath), 0);
    // Beyond there being no logout, the late answer must leave the second user's pair untouched.
    QCOMPARE(stored("jwtAccessToken"), std::optional<QString>(newAccess));
    QCOMPARE(stored("jwtRefreshToken"), std::optional<QString>(newRefresh));
}

ONDRIX_TEST_GUILESS_MAIN(TestSessionTokens)
#include "tst_session_tokens.moc"
