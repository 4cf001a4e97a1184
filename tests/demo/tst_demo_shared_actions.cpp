// The shared API actions and the guided-tour record against the demo
// platform, as the client uses them after signing in with a demo account.
#include "support/test_registry.h"
#include "support/test_views.h"
#include "common/actions/api/global_api_action_hooks.h"
#include "common/actions/api/global_api_actions.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/filters_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_service.h"
#include "common/services/shared_preference_utils.h"
#include "ff/frame_scheduler.h"
#include "common/utils/toast_presenter.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/api_test_support.h"
#include "support/wallet_routes.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;

// Runs the client's shared API actions against a demo platform started by the test and checks what
// they leave behind. Most tests sign in through the login route, await some actions, and compare
// UserSession, WalletState, AppState, the toast or the stored caches with the demo data. init()
// clears the client's storage, session and wallet before each test, but m_data and m_platform last
// for the whole run, so changes made on the platform carry over. Several tests call
// FrameScheduler::flush() between the actions and the checks, so that scheduled work has run
// before state is read.
class TestDemoSharedActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void sessionBootstrap();
    void cacheFormsShowTheLastReplies();
    void walletIdsAndCollectibles();
    void likesAndPlayQueue();
    void tourRecordFollowsTheUser();
    void signedOutReadsAreRefused();

private:
    void signIn(const QString &email, const QString &password);
    // The expected values come from the demo data, not from literals. An unknown keyword gives an
    // empty object, whose numbers read as 0.
    QJsonObject seededWallet(const QString &keyword) const
    {
        return m_data.object("wallets").value(keyword).toObject();
    }

    DemoData m_data;
    FakePlatform m_platform;
};

void TestDemoSharedActions::initTestCase()
{
    const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
    QVERIFY(!source.isEmpty());
    QString error;
    QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
    QVERIFY(startPlatform(m_platform));
    registerAllDemoRoutes(m_platform, m_data);
    // An area that was not registered fails here by its name, before any test trips over its
    // missing routes.
    for (const char *area : {"wallet", "profile", "settings", "nft", "playlist", "music"})
        QVERIFY2(demoRouteAreas().contains(area), area);
}

void TestDemoSharedActions::init()
{
    // The reset starts only when no logout is in progress, so that one left over from the previous
    // test cannot run into it.
    QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
    QCoro::waitFor(SecureStorageService::clearAllData());
    GlobalAPIActionHooks::instance() = GlobalAPIActionHooks{};
    UserSession::instance().reset();
    WalletState::instance().reset();
    TestViews::setRootNavigatorShown(true);
    // Flushing comes before the dismissal, so a toast raised by leftover work is cleared as well
    // and cannot be taken for the next test's message.
    FrameScheduler::flush();
    ToastPresenter::instance().dismiss();
}

// Posts the login form, then stores the two tokens and the profile keyword from the reply. A
// refused login fails with the platform's own message, and nothing is stored. The profile itself
// is not requested here: tests that need it await getUserProfile() afterwards.
void TestDemoSharedActions::signIn(const QString &email, const QString &password)
{
    ApiMap form{{"email", email}, {"password", password}};
    const QJsonObject reply =
        await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
    QVERIFY2(reply.value("success").toBool(), qPrintable(reply.value("message").toString()));
    await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
    store("userProfileKeyword", reply.value("profile_keyword").toString());
}

void TestDemoSharedActions::sessionBootstrap()
{
    signIn("nova@ondrix.test", "LumenDemo#1");
    await(GlobalAPIActions::getAppSettings());
    await(GlobalAPIActions::getUserProfile(false));
    await(GlobalAPIActions::getPLIMBalance());
    await(GlobalAPIActions::getPLIMRate());
    await(GlobalAPIActions::getUserWallet());
    await(GlobalAPIActions::getSaucerSwapTokens());
    await(GlobalAPIActions::getUserSettings());
    await(GlobalAPIActions::getUserKYCData());
    await(GlobalAPIActions::getNFTConstants());
    await(GlobalAPIActions::getExistingUserPlaylists());
    await(GlobalAPIActions::preloadUserWalletTransactions());
    await(GlobalAPIActions::preloadUserWalletNFTDetails());
    FrameScheduler::flush();

    AppState &s = AppState::instance();
    const QJsonObject wallet = seededWallet("nova-lumen");
    QCOMPARE(UserSession::instance().profile().keyword, QStringLiteral("nova-lumen"));
    QCOMPARE(UserSession::instance().profile().name, QStringLiteral("Nova Lumen"));
    // Her own profile and the band page she is a member of.
    const QList<SessionProfile> accounts = UserSession::instance().accounts();
    QCOMPARE(accounts.size(), 2);
    // Each known by the id the switch sends.
    QCOMPARE(accounts.at(0).id, UserSession::instance().profile().id);
    QCOMPARE(accounts.at(0).name, QStringLiteral("Nova Lumen"));
    QVERIFY(!accounts.at(1).id.isEmpty() && accounts.at(1).id != accounts.at(0).id);
    // Balances stay whole 10^-8 units.
    const WalletState &w = WalletState::instance();
    const QJsonObject rate = m_data.object("plim_rate");
    // The seeded amounts are read as 64-bit integers, so no rounding through a double can hide a
    // lost unit. A seeded 150000000, for example, stands for 1.5 PLIM.
    QCOMPARE(w.plimBalance(), Money::plim(wallet.value("plim_balance").toInteger()));
    QCOMPARE(w.unpaidTokens(), Money::plim(wallet.value("unpaid_tokens").toInteger()));
    // The two prices are parsed at kRateDecimals but the per-minute rate at kPlimDecimals, as it
    // is an amount of PLIM; the expected values must use the same scale as the state.
    QCOMPARE(w.plimPrice(), Money::fromJson(rate.value("plim_price"), Money::kRateDecimals));
    QCOMPARE(w.plimPerMinuteRate(), Money::fromJson(rate.value("plim_per_minute"), Money::kPlimDecimals));
    QCOMPARE(w.hbarPrice(), Money::fromJson(rate.value("hbar_price"), Money::kRateDecimals));
    QCOMPARE(w.wallet().hederaAccountId, QStringLiteral("0.0.4801"));
    QStringList symbols;
    for (const WalletAsset &asset : w.wallet().assets)
        symbols << asset.symbol;
    QVERIFY(symbols.contains("PLIM") && symbols.contains("HBAR"));
    QCOMPARE(w.saucerSwapTokens(), ExchangeToken::listFromJson(m_data.array("saucerswap_tokens")));
    QVERIFY(UserSession::instance().settings().json.value("user_settings").isObject());
    QCOMPARE(UserSession::instance().kycData().status, QStringLiteral("APPROVED"));
    QVERIFY(s.nftConstants());
    QCOMPARE(*s.nftConstants(), CollectibleConstants::fromJson(m_data.object("nft_constants")));
    QCOMPARE(s.nftConstants()->saleTypeLabel("AUCTION"), QStringLiteral("Auction"));
    QCOMPARE(UserSession::instance().existingUserPlaylists(), (QStringList{"Night drives", "Studio focus"}));
    QCOMPARE(w.preloadedCollectibles()->nfts, wallet.value("nfts").toArray());
    // The preloaded history is read back from the stored preferences, not from WalletState.
    const QJsonObject transactions =
        QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences("walletTransactionsData")).toObject();
    // The first page of the history, as many rows as a listing page holds.
    const QJsonArray seeded = wallet.value("transactions").toArray();
    const QJsonArray firstPage = transactions.value("transactions").toArray();
    // If the default count were 20, 35 seeded rows would give a page of 20, and 12 would give 12.
    // The rows must also keep the seeded order, each in the form that sentRow() gives it.
    QCOMPARE(firstPage.size(), qMin(seeded.size(), qsizetype(FiltersState::instance().defaultListingsCount())));
    for (qsizetype i = 0; i < firstPage.size(); ++i)
        QCOMPARE(firstPage.at(i), QJsonValue(WalletRoutes::sentRow(seeded.at(i))));
    QVERIFY(!s.firebaseAppCheckEnabled());
}

void TestDemoSharedActions::cacheFormsShowTheLastReplies()
{
    signIn("sam@ondrix.test", "RiversDemo#1");
    await(GlobalAPIActions::getPLIMBalance());
    await(GlobalAPIActions::getPLIMRate());
    await(GlobalAPIActions::getUserWallet());
    await(GlobalAPIActions::getSaucerSwapTokens());
    await(GlobalAPIActions::getUserProfile(false));
    FrameScheduler::flush();

    // A new start: the state is empty, the caches are filled.
    UserSession::instance().reset();
    WalletState::instance().reset();
    // Price and swap tokens are also set to null by hand, so the values found below must come from
    // the cache. Both setters need the same signature, because the braced list has to deduce a
    // single pointer type.
    for (auto setter : {&WalletState::setPlimPrice, &WalletState::setSaucerSwapTokens})
        (WalletState::instance().*setter)(QJsonValue::Null);
    // Forgets the requests that filled the caches, so the count of 0 below covers just the four
    // cached reads.
    m_platform.clearRequests();
    await(GlobalAPIActions::getPLIMBalance(true));
    await(GlobalAPIActions::getPLIMRate(true));
    await(GlobalAPIActions::getUserWallet(true));
    await(GlobalAPIActions::getSaucerSwapTokens(true));
    FrameScheduler::flush();
    QCOMPARE(m_platform.requests().size(), 0);
    QCOMPARE(WalletState::instance().plimBalance(), Money::plim(seededWallet("sam-rivers").value("plim_balance").toInteger()));
    QCOMPARE(WalletState::instance().wallet().hederaAccountId, QStringLiteral("0.0.4803"));
    QVERIFY(WalletState::instance().plimPrice());
    QVERIFY(!WalletState::instance().saucerSwapTokens().isEmpty());

    // The profile shows its cached value at once and is then refreshed.
    await(GlobalAPIActions::getUserProfile(true));
    QCOMPARE(UserSession::instance().profile().keyword, QStringLiteral("sam-rivers"));
    // Unlike the four reads above, this one does go to the platform, which is why it follows the
    // check for 0 requests. The log was cleared after the first profile read, so that earlier
    // request cannot satisfy the wait.
    QVERIFY(m_platform.waitForRequest("/api/v1/accounts/user"));
}

void TestDemoSharedActions::walletIdsAndCollectibles()
{
    signIn("harbor@ondrix.test", "HarborDemo#1");
    QCOMPARE(await(GlobalAPIActions::getUserWalletIdByProfileKeyword("sam-rivers")), QJsonValue("0.0.4803"));
    // An unknown profile is an ordinary answer, null, and not a failure.
    QVERIFY(await(GlobalAPIActions::getUserWalletIdByProfileKeyword("nobody-here")).isNull());
    QVERIFY(await(GlobalAPIActions::confirmProfileUserOwnsCollectibles("sam-rivers")));
    QVERIFY(await(GlobalAPIActions::confirmProfileUserOwnsCollectibles("nova-lumen")));
    // The negative case: without it, an action that answered true for everyone would pass.
    QVERIFY(!await(GlobalAPIActions::confirmProfileUserOwnsCollectibles("ray-lowe")));
}

void TestDemoSharedActions::likesAndPlayQueue()
{
    signIn("nova@ondrix.test", "LumenDemo#1");
    const QJsonObject song = m_data.array("songs").at(0).toObject();
    // With the last argument false the song becomes liked, with true it becomes unliked, so the
    // pair of calls ends with the song not liked.
    QCOMPARE(await(GlobalAPIActions::likeUnlikeItem(song.value("id"), song, "song", false)).toObject().value("isLiked"),
             QJsonValue(true));
    QCOMPARE(await(GlobalAPIActions::likeUnlikeItem(song.value("id"), song, "song", true)).toObject().value("isLiked"),
             QJsonValue(false));

    // The player's copy of the server queue follows each change.
    const auto queueLength = [] { return int(MusicPlayState::instance().userPlayQueue().size()); };
    // The listener's queue as the demo seeds it; the playlist's two songs go on top of it.
    const int seeded = int(await(APIService::getRequest(m_platform.origin() + "/api/v1/playlist/queue/playlist-queue"))
                               .toObject().value("queue").toArray().size());
    // Passed by address to the queue actions, so it has to outlive the calls awaited below.
    QObject page;
    await(GlobalAPIActions::addItemToPlayQueue(&page, 501, QJsonObject{{"id", 501}}, "playlist"));
    FrameScheduler::flush();
    QCOMPARE(ToastPresenter::instance().message(), "Added to play queue");
    // The player's copy may be updated after the action has returned, so its length is polled.
    // With 3 songs seeded it must reach 5 here, and fall back to 3 once 701 and 702 are removed.
    QTRY_COMPARE(queueLength(), seeded + 2);

    await(GlobalAPIActions::removeSongsFromPlayQueue(&page, QJsonArray{701, 702}));
    FrameScheduler::flush();
    QCOMPARE(ToastPresenter::instance().message(), "Removed from play queue");
    QTRY_COMPARE(queueLength(), seeded);

    // An album object without songs leads to an "Oops" toast that names the kind of item, instead
    // of the usual confirmation.
    await(GlobalAPIActions::addItemToPlayQueue(&page, 999, QJsonObject{}, "album"));
    FrameScheduler::flush();
    QCOMPARE(ToastPresenter::instance().title(), "Oops");
    QCOMPARE(ToastPresenter::instance().message(), "There is nothing to add from this album.");
}

void TestDemoSharedActions::tourRecordFollowsTheUser()
{
    signIn("harbor@ondrix.test", "HarborDemo#1");
    await(GlobalAPIActions::getUserProfile(false));
    QVERIFY(QCoro::waitFor(AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed("seenWalletPageTour")));
    QVERIFY(m_platform.waitForRequest("/api/v1/accounts/record-app-tour-page-views"));
    // The record is kept under the profile keyword, not the sign-in email. Waiting for it here
    // matters: the storage is wiped next, and the second sign-in can learn of the viewed page from
    // the platform only if it was saved.
    QTRY_VERIFY(m_data.object("tour_views").contains("the-harbor-lights"));

    // Another installation of the same user: nothing stored locally.
    QCoro::waitFor(SecureStorageService::clearAllData());
    // The session in memory is dropped along with the storage, or it could still carry what the
    // first sign-in loaded.
    UserSession::instance().reset();
    WalletState::instance().reset();
    signIn("harbor@ondrix.test", "HarborDemo#1");
    await(GlobalAPIActions::getUserProfile(false));
    // False although nothing is stored locally, so the answer came from the platform's record. The
    // home page tour is still due, which shows that the record is kept per page and not as one
    // flag per user.
    QVERIFY(!QCoro::waitFor(AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed("seenWalletPageTour")));
    QVERIFY(QCoro::waitFor(AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed("seenHomePageTour")));
}

void TestDemoSharedActions::signedOutReadsAreRefused()
{
    // No session: every read of the user's data is refused and nothing is kept.
    await(GlobalAPIActions::getUserWallet());
    await(GlobalAPIActions::getPLIMBalance());
    // No test step signs in here; the absence of a session rests on init() having cleared the
    // stored tokens.
    QVERIFY(!WalletState::instance().hasWallet());
    QVERIFY(!WalletState::instance().plimBalance());
    // The cache must stay empty too, or a later cached read could show a refused reply as the
    // wallet.
    QVERIFY(QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences("walletPageData")).isNull());
    // The rate is public.
    await(GlobalAPIActions::getPLIMRate());
    FrameScheduler::flush();
    QCOMPARE(WalletState::instance().plimPrice(), Money::fromJson(m_data.object("plim_rate").value("plim_price"), Money::kRateDecimals));
}

ONDRIX_TEST_MAIN(TestDemoSharedActions)
#include "tst_demo_shared_actions.moc"
