// Shared API actions against the fake platform: what each sends, where its
// reply goes, that error replies are never kept, the cache-first forms, and
// the toasts and hooks of the play-queue and playlist actions.
#include "support/test_registry.h"
#include "support/test_views.h"
#include "ff/nav/navigation.h"
#include "common/actions/api/global_api_action_hooks.h"
#include "common/actions/api/global_api_actions.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/filters_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "ff/frame_scheduler.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"

#include "support/api_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ApiTestSupport;

namespace {

// Routes of the fake platform are registered by path alone, so the origin and any query are
// dropped here. The tests compare the query separately, on the recorded request.
QString pathOf(const QString &endpoint) { return QUrl(endpoint).path(); }

// Blocks until the asynchronous read has finished, so a test can compare the result in one
// expression. The tests take a null value to mean that nothing is stored under the key.
QJsonValue cached(const QString &key)
{
    return QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences(key));
}
// Takes the key first, while the storing helper takes the value first. It blocks as well, so the
// entry is in place before the call under test begins.
void cache(const QString &key, const QJsonValue &value)
{
    QCoro::waitFor(SharedPreferenceUtils::storeJSONDataInSharedPreferences(value, key));
}

// A literal that does not parse, or is not an object, gives an empty object without any complaint.
// A typo in a reply therefore shows up later, as missing fields in a comparison.
QJsonObject obj(const char *json) { return QJsonDocument::fromJson(json).object(); }

using Query = QList<QPair<QString, QString>>;

// Runs a task to its end in the background.
template<typename T>
QCoro::Task<void> runDetached(QCoro::Task<T> task, std::shared_ptr<bool> done)
{
    // The task is a by-value parameter and so lives in this coroutine's frame until it ends. The
    // flag is shared with the caller, so it can still be written if the test has returned in the
    // meantime.
    co_await std::move(task);
    *done = true;
}

// The loaders that write AppState (or the cache) and what each one reads back.
struct Loader {
    QByteArray method;
    QString path;
    // Held as a function rather than a started task, because the request must not leave before the
    // test has registered its reply.
    std::function<QCoro::Task<void>()> run;
    std::function<QJsonValue()> observed; // null while nothing was applied
    QString cacheKey;                     // written by the network form, if any
};

// The typed values read back in the platform's terms: a rate as its number,
// a balance as its units, the wallet as its account id, the tokens as their
// symbols.
QJsonValue rateSeen(const std::optional<Money> &rate)
{
    // A rate that was never set becomes JSON null, which is how the data rows write "nothing
    // applied". A set one goes back to a plain number, so a reply's 0.0125 can be compared with
    // what the state holds.
    return rate ? QJsonValue(rate->toDecimal().toDouble()) : QJsonValue();
}

QJsonValue unitsSeen(const std::optional<Money> &amount)
{
    // The amount stays in its integer units without scaling: a reply's plim_balance of 1250000000
    // is expected back as 1250000000.
    return amount ? QJsonValue(*amount->units64()) : QJsonValue();
}

QJsonValue walletSeen()
{
    const WalletRecord &wallet = WalletState::instance().wallet();
    return wallet.valid ? QJsonValue(wallet.hederaAccountId) : QJsonValue();
}

QJsonValue tokensSeen()
{
    // An empty list reads as null, so "never loaded" and "loaded with no tokens" look the same
    // here. Rows that expect tokens to be applied must therefore name at least one.
    QJsonArray symbols;
    for (const ExchangeToken &token : WalletState::instance().saucerSwapTokens())
        symbols.append(token.symbol);
    return symbols.isEmpty() ? QJsonValue() : QJsonValue(symbols);
}

QJsonValue playlistsObserved()
{
    // Has the same limit as tokensSeen: an empty list of names cannot be told from one that was
    // never loaded.
    const QStringList names = UserSession::instance().existingUserPlaylists();
    return names.isEmpty() ? QJsonValue() : QJsonValue(QJsonArray::fromStringList(names));
}

// Maps a row's name to the call, its route and the place its result lands. The names must match
// those in loaders_data and cacheForms_data; an unknown one gives a Loader whose functions are
// empty, and calling those throws.
Loader loader(const QString &name)
{
    // The lambdas below capture this reference, and through it the singleton itself rather than a
    // local of this function, so they stay usable after the Loader has been returned.
    AppState &s = AppState::instance();
    if (name == "rate")
        return {"GET", pathOf(WalletEndpoints::getPLIMRate()), [] { return GlobalAPIActions::getPLIMRate(); },
                [] { return rateSeen(WalletState::instance().plimPrice()); }, "plimRateData"};
    if (name == "balance")
        return {"GET", pathOf(WalletEndpoints::getPLIMBalance()), [] { return GlobalAPIActions::getPLIMBalance(); },
                [] { return unitsSeen(WalletState::instance().plimBalance()); }, "plimBalanceData"};
    if (name == "wallet")
        return {"GET", pathOf(WalletEndpoints::getWallet()), [] { return GlobalAPIActions::getUserWallet(); },
                walletSeen, "walletPageData"};
    if (name == "tokens")
        return {"GET", pathOf(TradePlimEndpoints::getSaucerSwapTokens()),
                [] { return GlobalAPIActions::getSaucerSwapTokens(); }, tokensSeen,
                "saucerSwapTokensData"};
    // The empty last member means no cache key, which makes loaders() skip its cache check. The
    // loaded flag is tested first, so an untouched session reads as null and not as some default
    // object.
    if (name == "settings")
        return {"GET", pathOf(SettingsEndpoints::getUserSettings()), [] { return GlobalAPIActions::getUserSettings(); },
                [] { return QJsonValue(UserSession::instance().settings().loaded ? UserSession::instance().settings().json : QJsonValue()); }, {}};
    if (name == "kyc")
        return {"GET", pathOf(KYCEndpoints::kyc()), [] { return GlobalAPIActions::getUserKYCData(); },
                [] { return QJsonValue(UserSession::instance().kycData().loaded ? UserSession::instance().kycData().json : QJsonValue()); }, {}};
    // One field, resellDisclaimer, stands for the whole set of constants. A reply without it could
    // not prove that the constants were applied.
    if (name == "nft constants")
        return {"GET", pathOf(NFTEndpoints::getNFTConstants()), [] { return GlobalAPIActions::getNFTConstants(); },
                [&s] {
                    return s.nftConstants() ? QJsonValue(s.nftConstants()->resellDisclaimer) : QJsonValue();
                }, {}};
    if (name == "playlists")
        return {"GET", pathOf(PlaylistEndpoints::getUserPlaylists()),
                [] { return GlobalAPIActions::getExistingUserPlaylists(); }, playlistsObserved, {}};
    // A flag of false reads as null, the same as nothing applied, so the success row has to switch
    // the flag on to show a difference.
    if (name == "settings app")
        return {"GET", pathOf(AuthEndpoints::getMobileAppSettings()), [] { return GlobalAPIActions::getAppSettings(); },
                [&s] { return s.firebaseAppCheckEnabled() ? QJsonValue(true) : QJsonValue(); }, {}};
    return {};
}

} // namespace

// Drives the shared actions against one fake platform and the program's global singletons. Qt Test
// calls init and cleanup around each data row, and init brings the singletons back to a known
// state, so rows do not depend on each other. The usual path through a test is to script a reply,
// await the action, flush the frame scheduler, then compare the recorded request with the state,
// the cache and the toast.
class TestGlobalAPIActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loaders_data();
    void loaders();
    void cacheForms_data();
    void cacheForms();
    void rateIsSetAfterTheFrame();
    void anEarlierBalanceReadLandingLateIsDropped();

    void profileFromNetwork();
    void profileCacheFirstThenNetwork();
    void profileCacheWithoutViewWaitsForNetwork();
    void profileErrorReplyIsNotKept();

    void walletIdAndOwnership_data();
    void walletIdAndOwnership();
    void walletPreloads();
    void walletPreloadsWithoutWalletSendNothing();

    void entityFlags_data();
    void entityFlags();

    void playQueue_data();
    void playQueue();
    void playQueueWithoutContextDoesNothing();
    void removingNoSongsStillAsks();

    void saveToPlaylistOpensTheSheet();
    void saveToPlaylistWithoutContextOrSheetOpensNothing();

private:
    // Reads of the user's play queue that reached the platform, once every
    // request started before this call has been answered.
    int queueReadsSettled();

    FakePlatform m_platform;
    // Filled by the hook that the sheet tests install. While it is empty, that hook has not run in
    // the current test.
    std::optional<SaveToPlaylistRequest> m_sheetRequest;
};

void TestGlobalAPIActions::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the test functions, so nothing runs against a
    // platform that did not start.
    QVERIFY(startPlatform(m_platform));
    ToastPresenter::setTimeScale(1.0);
}

void TestGlobalAPIActions::init()
{
    resetSession(m_platform);
    storeTokens(validJwt("a"), validJwt("r"));
    // The same keyword appears in profileReply and profileCacheKey. If they differed, the profile
    // tests would look at a cache entry the action never touches.
    store("userProfileKeyword", "nova-lumen");

    AppState &s = AppState::instance();
    UserSession::instance().reset();
    WalletState::instance().reset();
    // The loop works on pointers to member functions, which requires the four setters to share one
    // signature. Passing JSON null clears each value, so that a later reading can come only from
    // the test's own call.
    for (auto setter : {&WalletState::setPlimPrice, &WalletState::setHbarPrice, &WalletState::setPlimPerMinuteRate,
                        &WalletState::setSaucerSwapTokens})
        (WalletState::instance().*setter)(QJsonValue::Null);
    s.setNFTConstants(std::nullopt);
    s.setFirebaseAppCheckEnabled(false);
    // With no current page, an action that is given no context has nothing to fall back on. Tests
    // that need the fallback set a page themselves.
    Navigation::instance().setCurrentPage(QString());
    TestViews::setRootNavigatorShown(true);
    WindowMetrics::instance().setWindowSize(QSizeF(1280, 900));
    WindowMetrics::instance().setPageContainerHeight(900);
    // Some state is written only when a frame runs, as rateIsSetAfterTheFrame shows. Flushing here
    // lets work left over from the setup land before the test instead of in the middle of it.
    FrameScheduler::flush();
    ToastPresenter::instance().dismiss();

    m_sheetRequest.reset();
    // Default hooks hold no sheet builder. This also drops a lambda installed by an earlier test,
    // and the first half of saveToPlaylistWithoutContextOrSheetOpensNothing depends on it.
    GlobalAPIActionHooks::instance() = GlobalAPIActionHooks{};
    // The user's server play queue: one song.
    MusicPlayState::instance().setUserPlayQueue(PlayerQueue());
    // The local queue has just been emptied, so a song with id 77 can appear in it only through a
    // read of this route. playQueue looks for exactly that id.
    m_platform.on("GET", pathOf(PlaylistEndpoints::getPlayQueue()),
                  ScriptedReply::json(obj(R"({"success": true, "queue": [{"song": {"id": 77, "title": "Kept"}}]})")));
    // Serves queueReadsSettled, which needs a request of its own that is answered with success and
    // does not count as a queue read.
    m_platform.on("GET", "/api/v1/test/barrier", ScriptedReply::json(QJsonObject{{"success", true}}));
    // The profile application reports the app's use; any answer will do.
    m_platform.on("POST", pathOf(ProfileEndpoints::recordAppUse()), ScriptedReply::json(QJsonObject{{"success", true}}));
}

// Sends one more request and waits for its answer before counting, so a queue read started in the
// background has had its turn at the platform. The barrier is itself a recorded request: a test
// that checks for no requests at all must do so before calling this.
int TestGlobalAPIActions::queueReadsSettled()
{
    await(APIService::getRequest(m_platform.origin() + "/api/v1/test/barrier"));
    return m_platform.requestCount(pathOf(PlaylistEndpoints::getPlayQueue()));
}

// Sheets live in a global presenter and would stay open into the next test. The flush after the
// last pop runs the frame work that closing may have queued.
void TestGlobalAPIActions::cleanup()
{
    while (SheetPresenter::instance().anyOpen())
        SheetPresenter::instance().pop();
    FrameScheduler::flush();
}

// Each row pairs a loader name with a reply and the value that should be visible afterwards. The
// refusing rows matter as much as the others: they vary the status code, the success flag and the
// body separately, to show which of them a loader heeds.
void TestGlobalAPIActions::loaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QJsonValue>("expected"); // null: nothing applied, nothing cached

    const QJsonObject rate = obj(R"({"plim_price": 0.0125, "plim_per_minute": 2000000, "hbar_price": 0.071})");
    const QJsonObject balance = obj(R"({"success": true, "plim_balance": 1250000000, "unpaid_tokens": 3000000})");
    const QJsonObject wallet = obj(R"({"success": true, "hedera_account_id": "0.0.4801", "assets": []})");
    const QJsonObject tokens = obj(R"({"success": true, "tokens": [{"symbol": "PLIM"}, {"symbol": "HBAR"}]})");
    const QJsonObject settings = obj(R"({"success": true, "user_settings": {"email_notifications": true}})");
    const QJsonObject kyc = obj(R"({"success": true, "kyc_approved": false, "kyc_level": 1})");
    const QJsonObject constants = obj(R"({"mintDisclaimer": "Minting is final.", "resellDisclaimer": "Fees stay paid."})");
    const QJsonObject playlists = obj(R"({"success": true, "playlists": ["Night drives", "Focus"]})");
    const QJsonObject appSettings = obj(R"({"success": true, "firebase_app_check_enabled": true,
                                            "recaptcha_enabled": false, "recaptcha_site_key": ""})");

    // Three shapes of failure: a JSON refusal with a message, an HTML page that is not JSON at
    // all, and a JSON body that has neither a success flag nor a message.
    const ScriptedReply failed = ScriptedReply::json(obj(R"({"success": false, "message": "No."})"), 400);
    const ScriptedReply serverError = ScriptedReply::text("<html><body>502</body></html>", 502, "text/html");
    const ScriptedReply notFound = ScriptedReply::json(obj(R"({"detail": "Not found."})"), 404);
    // The platform answers a map; the client survives an empty body all the same.
    const ScriptedReply emptyOk = ScriptedReply::text("", 200).offTheContract();
    const QJsonValue none(QJsonValue::Null);

    // The expected value is taken from the reply object itself, so changing the sample number
    // cannot leave the two out of step.
    QTest::newRow("rate") << "rate" << ScriptedReply::json(rate) << rate.value("plim_price");
    QTest::newRow("rate without price") << "rate" << ScriptedReply::json(obj(R"({"hbar_price": 1})")) << none;
    // The body holds a usable price, but the status is 503. The row proves that the status is
    // heeded and not merely the presence of the field.
    QTest::newRow("rate, error body with a price")
        << "rate" << ScriptedReply::json(obj(R"({"plim_price": 1, "message": "stale"})"), 503) << none;
    QTest::newRow("balance") << "balance" << ScriptedReply::json(balance) << balance.value("plim_balance");
    QTest::newRow("balance refused") << "balance" << failed << none;
    // The opposite case: the status is 200 and a balance of 5 is present, yet success is false, so
    // nothing may be applied or cached.
    QTest::newRow("balance, success false on 200")
        << "balance" << ScriptedReply::json(obj(R"({"success": false, "plim_balance": 5})")) << none;
    QTest::newRow("wallet") << "wallet" << ScriptedReply::json(wallet) << wallet.value("hedera_account_id");
    QTest::newRow("wallet, server down") << "wallet" << serverError << none;
    QTest::newRow("tokens") << "tokens" << ScriptedReply::json(tokens) << QJsonValue(QJsonArray{"PLIM", "HBAR"});
    QTest::newRow("tokens refused") << "tokens" << failed << none;
    QTest::newRow("settings") << "settings" << ScriptedReply::json(settings) << QJsonValue(settings);
    // A settings reply needs its success flag; leaving it out counts as a refusal. The constants
    // row further down shows the other rule, where a body without the flag is accepted.
    QTest::newRow("settings without success") << "settings" << ScriptedReply::json(obj(R"({"user_settings": {}})")) << none;
    QTest::newRow("kyc") << "kyc" << ScriptedReply::json(kyc) << QJsonValue(kyc);
    QTest::newRow("kyc not found") << "kyc" << notFound << none;
    QTest::newRow("nft constants without success") << "nft constants" << ScriptedReply::json(constants)
                                                   << constants.value("resellDisclaimer");
    QTest::newRow("nft constants, unknown error") << "nft constants" << serverError << none;
    QTest::newRow("nft constants, error with message") << "nft constants" << ScriptedReply::json(obj(R"({"message": "x"})"), 400)
                                                       << none;
    QTest::newRow("nft constants, error body") << "nft constants" << notFound << none;
    QTest::newRow("nft constants, empty success body") << "nft constants" << emptyOk << none;
    // A missing flag is accepted for the constants, but an explicit false is still a refusal.
    QTest::newRow("nft constants, success false")
        << "nft constants" << ScriptedReply::json(obj(R"({"success": false, "mintDisclaimer": "x"})")) << none;
    QTest::newRow("playlists") << "playlists" << ScriptedReply::json(playlists) << playlists.value("playlists");
    // One entry that is not a text spoils the whole list: ["A", 7] must leave nothing behind, not
    // a list with just "A".
    QTest::newRow("playlists holding non-texts")
        << "playlists" << ScriptedReply::json(obj(R"({"success": true, "playlists": ["A", 7]})")) << none;
    QTest::newRow("app settings") << "settings app" << ScriptedReply::json(appSettings) << QJsonValue(true);
    // The flag in this body is true, so reading it in spite of the status 500 would be visible as
    // an enabled setting.
    QTest::newRow("app settings refused") << "settings app"
                                          << ScriptedReply::json(obj(R"({"success": false, "firebase_app_check_enabled": true})"), 500)
                                          << none;
}

void TestGlobalAPIActions::loaders()
{
    QFETCH(QString, name);
    QFETCH(ScriptedReply, reply);
    QFETCH(QJsonValue, expected);

    const Loader l = loader(name);
    // Registered before run() is called, since the request goes out as part of that call.
    m_platform.on(l.method, l.path, reply);
    await(l.run());
    // The await ends when the action does, but a value handed to the frame scheduler is applied
    // only by this flush. Without it the rate row would read null.
    FrameScheduler::flush();

    // Exactly one request also for the failing replies, so a loader that retried after an error
    // would fail here.
    QCOMPARE(m_platform.requestCount(l.path), 1);
    QCOMPARE(m_platform.lastRequest(l.path).method, l.method);
    QCOMPARE(m_platform.lastRequest(l.path).queryValue("is_mobile_app"), QStringLiteral("true"));
    QCOMPARE(l.observed(), expected);
    // For a loader with a cache key, the whole reply body is expected in the cache and not just
    // the field shown by observed(). Loaders without a key make no claim about the cache.
    if (!l.cacheKey.isEmpty()) {
        // What was applied is what was cached; an error reply is neither.
        if (expected.isNull())
            QVERIFY(cached(l.cacheKey).isNull());
        else
            QCOMPARE(cached(l.cacheKey), QJsonDocument::fromJson(reply.body).object());
    }
}

// Describes what the cache-first call does with and without a stored copy. With one, no request is
// made. Without one the loaders differ: balance and wallet turn to the network, while rate and
// tokens do nothing and leave the state empty.
void TestGlobalAPIActions::cacheForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cacheFilled");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("applied"); // "cache", "network" or ""
    QTest::addColumn<bool>("cacheWritten");

    QTest::newRow("rate, empty cache") << "rate" << false << 0 << "" << false;
    QTest::newRow("rate, cached") << "rate" << true << 0 << "cache" << false;
    // The fallback applies the network's answer but does not store it, unlike the plain network
    // form checked in loaders(). A cache-first call on an empty cache therefore leaves it empty.
    QTest::newRow("balance, empty cache fetches, not cached") << "balance" << false << 1 << "network" << false;
    QTest::newRow("balance, cached") << "balance" << true << 0 << "cache" << false;
    QTest::newRow("wallet, empty cache fetches, not cached") << "wallet" << false << 1 << "network" << false;
    QTest::newRow("wallet, cached") << "wallet" << true << 0 << "cache" << false;
    QTest::newRow("tokens, empty cache") << "tokens" << false << 0 << "" << false;
    QTest::newRow("tokens, cached") << "tokens" << true << 0 << "cache" << false;
}

void TestGlobalAPIActions::cacheForms()
{
    QFETCH(QString, name);
    QFETCH(bool, cacheFilled);
    QFETCH(int, requests);
    QFETCH(QString, applied);
    QFETCH(bool, cacheWritten);

    // Builds a minimal valid reply in which the number v is the value the loader reads. Any name
    // other than the first three falls through to the token list, where v becomes the symbol's
    // text.
    const auto reply = [](const QString &n, int v) -> QJsonObject {
        if (n == "rate")
            return {{"plim_price", v}, {"plim_per_minute", v}, {"hbar_price", v}};
        if (n == "balance")
            return {{"success", true}, {"plim_balance", v}, {"unpaid_tokens", 0}};
        if (n == "wallet")
            return {{"success", true}, {"hedera_account_id", QString::number(v)}};
        return {{"success", true}, {"tokens", QJsonArray{QJsonObject{{"symbol", QString::number(v)}}}}};
    };
    // The stored copy carries 1 and the platform's reply carries 2, so the value found in the
    // state tells which source was used.
    const QJsonObject fromCache = reply(name, 1), fromNetwork = reply(name, 2);
    Loader l = loader(name);
    // Scripted also for rows that expect no request. If one were sent by mistake, it would be
    // answered normally and show up in the request count.
    m_platform.on(l.method, l.path, ScriptedReply::json(fromNetwork));
    if (cacheFilled)
        cache(l.cacheKey, fromCache);

    // The loader's own run() cannot be used here because it calls the network form. Passing true
    // selects the cache-first form.
    if (name == "rate")
        await(GlobalAPIActions::getPLIMRate(true));
    else if (name == "balance")
        await(GlobalAPIActions::getPLIMBalance(true));
    else if (name == "wallet")
        await(GlobalAPIActions::getUserWallet(true));
    else
        await(GlobalAPIActions::getSaucerSwapTokens(true));
    FrameScheduler::flush();

    QCOMPARE(m_platform.requestCount(l.path), requests);
    // Whichever field the loader writes, the source shows in it.
    const QJsonValue seen = l.observed();
    // Picks the field that observed() reads for this loader. Tokens are seen as a list of symbols,
    // so the 1 in the stored copy is expected as ["1"] and the 2 from the network as ["2"].
    const QJsonValue fromCacheSeen = name == "rate" ? fromCache.value("plim_price")
                                     : name == "balance" ? fromCache.value("plim_balance")
                                     : name == "wallet"  ? fromCache.value("hedera_account_id")
                                                         : QJsonValue(QJsonArray{"1"});
    const QJsonValue fromNetworkSeen = name == "rate" ? fromNetwork.value("plim_price")
                                       : name == "balance" ? fromNetwork.value("plim_balance")
                                       : name == "wallet"  ? fromNetwork.value("hedera_account_id")
                                                           : QJsonValue(QJsonArray{"2"});
    if (applied == "cache")
        QCOMPARE(seen, fromCacheSeen);
    else if (applied == "network")
        QCOMPARE(seen, fromNetworkSeen);
    else
        QVERIFY(seen.isNull());
    // A stored copy must come through unchanged, still holding 1. With an empty cache, the
    // question is only whether something was written.
    if (cacheFilled)
        QCOMPARE(cached(l.cacheKey), QJsonValue(fromCache));
    else
        QCOMPARE(!cached(l.cacheKey).isNull(), cacheWritten);
}

// Shows the two steps of a rate read: the answer has arrived when the await ends, but the wallet
// state takes it at the next frame. A caller that reads the price straight after the await still
// sees the old one.
void TestGlobalAPIActions::rateIsSetAfterTheFrame()
{
    m_platform.on("GET", pathOf(WalletEndpoints::getPLIMRate()),
                  ScriptedReply::json(obj(R"({"plim_price": 0.5, "plim_per_minute": 20, "hbar_price": 0.07})")));
    await(GlobalAPIActions::getPLIMRate());
    QVERIFY(!WalletState::instance().plimPrice());
    FrameScheduler::flush();
    // The expected amount goes through the same conversion as the reply, so the comparison is
    // between two equal Money values and not between rounded floating-point numbers.
    QCOMPARE(WalletState::instance().plimPrice(), Money::fromJson(0.5, Money::kRateDecimals));
    // The per-minute rate is scaled and the balance is not: 20 in the reply becomes 20 * 100000000
    // = 2000000000 units, whereas a plim_balance of 700 is Money::plim(700) in the next test.
    QCOMPARE(WalletState::instance().plimPerMinuteRate(), Money::plim(2000000000));
    QCOMPARE(WalletState::instance().hbarPrice(), Money::fromJson(0.07, Money::kRateDecimals));
    // The rate reads without the bearer token.
    QVERIFY(!m_platform.lastRequest(pathOf(WalletEndpoints::getPLIMRate())).header("Authorization").startsWith("Bearer"));
}

// A balance read sent before a charge and answered after a later read must
// not put the older amount back, on screen or in the cache.
void TestGlobalAPIActions::anEarlierBalanceReadLandingLateIsDropped()
{
    const QString path = pathOf(WalletEndpoints::getPLIMBalance());
    const auto balance = [](int units) {
        return QJsonObject{{"success", true}, {"plim_balance", units}, {"unpaid_tokens", 0}};
    };
    // The first read will be answered with 900, but the answer is held back so that a later read
    // can overtake it.
    m_platform.on("GET", path, ScriptedReply::json(balance(900)).held());
    QCoro::Task<void> earlier = GlobalAPIActions::getPLIMBalance(false);
    // Waits until the first request has reached the platform. Replacing the route sooner could
    // hand the 700 reply to the earlier read, and there would be no late answer left to test.
    QTRY_COMPARE(m_platform.heldCount(), 1);
    m_platform.on("GET", path, ScriptedReply::json(balance(700)));
    await(GlobalAPIActions::getPLIMBalance(false));
    QCOMPARE(WalletState::instance().plimBalance(), Money::plim(700));

    // Now the older answer lands. Both requests were really made, as the count of 2 shows, yet the
    // balance has to stay at 700.
    m_platform.releaseHeld();
    await(std::move(earlier));
    QCOMPARE(m_platform.requestCount(path), 2);
    QCOMPARE(WalletState::instance().plimBalance(), Money::plim(700));
    // A charge's answer kept since: the stored copy of the last read does
    // not put the amount before the charge back.
    const quint64 charge = WalletState::instance().startBalanceRequest();
    // Plays the part of a charge: it takes a request number after both reads, and keeping its
    // answer succeeds because nothing newer has been kept. The amount of 650 is then newer than
    // the stored 700, so the cache-first read must not apply its copy.
    QVERIFY(WalletState::instance().keepBalanceAnswer(charge));
    WalletState::instance().setPLIMBalance(QJsonValue(650));
    await(GlobalAPIActions::getPLIMBalance(true));
    QCOMPARE(WalletState::instance().plimBalance(), Money::plim(650));
    // After a reset the stored copy is the first value again, and it is the later read's.
    WalletState::instance().reset();
    // With the order of requests forgotten, the stored copy may be applied again. Getting 700 and
    // not 900 proves that the late answer did not overwrite the cache either.
    await(GlobalAPIActions::getPLIMBalance(true));
    QCOMPARE(WalletState::instance().plimBalance(), Money::plim(700));
    // Still 2, so both cache-first reads were served from the stored copy without a request.
    QCOMPARE(m_platform.requestCount(path), 2);
}

namespace {
// The name goes into both the view and the account list, and the image path is relative, so tests
// can check how it is joined to the platform's origin.
QJsonObject profileReply(const QString &name, const QString &imgPath = "media/profiles/nova.png")
{
    return QJsonObject{
        {"success", true},
        {"view", QJsonObject{{"keyword", "nova-lumen"}, {"name", name}, {"img_path", imgPath},
                             {"has_used_desktop_app", true}}},
        {"accounts", QJsonArray{QJsonObject{{"id", 801}, {"name", name}}}},
    };
}
// Asks the program's helper for the key instead of spelling it out; profileFromNetwork pins the
// exact text once.
QString profileCacheKey()
{
    return SharedPreferenceUtils::getOwnProfileDataSharedPreferencesKey(ProfileEndpoints::getUser(), "nova-lumen");
}
} // namespace

void TestGlobalAPIActions::profileFromNetwork()
{
    const QJsonObject reply = profileReply("Nova");
    m_platform.on("GET", pathOf(ProfileEndpoints::getUser()), ScriptedReply::json(reply));
    await(GlobalAPIActions::getUserProfile(false));

    // The session keeps only the "view" part as the profile, while the cache further down keeps
    // the complete reply, including the accounts.
    QCOMPARE(UserSession::instance().profile().json, reply.value("view").toObject());
    QCOMPARE(UserSession::instance().profile().keyword, reply.value("view").toObject().value("keyword").toString());
    // The relative path media/profiles/nova.png has to come out as the origin, a slash and that
    // path.
    QCOMPARE(UserSession::instance().userProfilePhotoUrl(), m_platform.origin() + "/media/profiles/nova.png");
    QCOMPARE(UserSession::instance().accounts(), SessionProfile::listFromJson(reply.value("accounts")));
    // Fixes the format of the key: prefix, endpoint, then keyword. A changed format would make
    // copies that are already stored impossible to find.
    QCOMPARE(profileCacheKey(), "ownProfileData-" + ProfileEndpoints::getUser() + "-nova-lumen");
    QCOMPARE(cached(profileCacheKey()), QJsonValue(reply));
    // The tour record of a profile without one is made afresh.
    QTRY_VERIFY(UserSession::instance().userDesktopAppPageTourViewsModel().has_value());
    // The record is filled in after the awaited call, hence the retrying check before this line;
    // dereferencing it sooner could hit an empty optional.
    QVERIFY(UserSession::instance().userDesktopAppPageTourViewsModel()->hasStartedAppTour);
}

void TestGlobalAPIActions::profileCacheFirstThenNetwork()
{
    cache(profileCacheKey(), profileReply("Cached"));
    // Held, so there is a moment in which only the cached profile can be on show.
    m_platform.on("GET", pathOf(ProfileEndpoints::getUser()), ScriptedReply::json(profileReply("Fresh")).held());

    // This await has to end while the network answer is still held. If the cache-first form waited
    // for the network, the test would hang here.
    await(GlobalAPIActions::getUserProfile(true));
    QCOMPARE(UserSession::instance().profile().name, QStringLiteral("Cached"));
    QVERIFY(m_platform.waitForHeld(1));
    m_platform.releaseHeld();
    // Nobody awaits the background refresh, so both the session and the cache are polled until the
    // fresh name appears in them.
    QTRY_COMPARE(UserSession::instance().profile().name, QStringLiteral("Fresh"));
    QTRY_COMPARE(cached(profileCacheKey()).toObject().value("view").toObject().value("name"), QJsonValue("Fresh"));
}

void TestGlobalAPIActions::profileCacheWithoutViewWaitsForNetwork()
{
    // A stored reply that says success but has no "view" gives nothing to show. It must be treated
    // like an empty cache, or the session would end up without a profile.
    cache(profileCacheKey(), QJsonObject{{"success", true}});
    m_platform.on("GET", pathOf(ProfileEndpoints::getUser()), ScriptedReply::json(profileReply("Fresh")));
    await(GlobalAPIActions::getUserProfile(true));
    QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getUser())), 1);
    // A plain comparison without retries, which also proves that this time the call waited for the
    // network before it ended.
    QCOMPARE(UserSession::instance().profile().name, QStringLiteral("Fresh"));
}

void TestGlobalAPIActions::profileErrorReplyIsNotKept()
{
    // An error body that happens to carry "view" is still an error.
    m_platform.on("GET", pathOf(ProfileEndpoints::getUser()),
                  ScriptedReply::json(QJsonObject{{"view", QJsonObject{{"name", "x"}}}, {"message", "Server busy"}}, 503));
    await(GlobalAPIActions::getUserProfile(false));
    // Neither the session nor the cache may take the body. A cached error would come back at the
    // next cache-first read as if it were the profile.
    QVERIFY(!UserSession::instance().profile().isValid());
    QVERIFY(cached(profileCacheKey()).isNull());
}

// Covers the two-step lookup, wallet id first and then its collectibles. In the last two rows the
// second reply would say that the user owns something, so a result of false with 0 requests proves
// that the lookup stops when there is no wallet id.
void TestGlobalAPIActions::walletIdAndOwnership_data()
{
    QTest::addColumn<ScriptedReply>("walletReply");
    QTest::addColumn<ScriptedReply>("nftReply");
    QTest::addColumn<QJsonValue>("walletId");
    QTest::addColumn<bool>("owns");
    QTest::addColumn<int>("nftRequests");

    const ScriptedReply wallet = ScriptedReply::json(obj(R"({"success": true, "wallet_id": "0.0.4802"})"));
    const ScriptedReply someNfts = ScriptedReply::json(obj(R"({"success": true, "nfts": [{"token_id": "0.0.7101", "serial_number": 1}]})"));
    const ScriptedReply noNfts = ScriptedReply::json(obj(R"({"success": true, "nfts": []})"));
    const ScriptedReply refused = ScriptedReply::json(obj(R"({"success": false, "message": "No such profile"})"), 404);
    QTest::newRow("owns") << wallet << someNfts << QJsonValue("0.0.4802") << true << 1;
    QTest::newRow("owns none") << wallet << noNfts << QJsonValue("0.0.4802") << false << 1;
    // A failed lookup of collectibles counts as owning none and does not raise an error to the
    // caller.
    QTest::newRow("nft lookup fails") << wallet << refused << QJsonValue("0.0.4802") << false << 1;
    QTest::newRow("no wallet id") << refused << someNfts << QJsonValue(QJsonValue::Null) << false << 0;
    QTest::newRow("null wallet id") << ScriptedReply::json(obj(R"({"success": true, "wallet_id": null})")) << someNfts
                                    << QJsonValue(QJsonValue::Null) << false << 0;
}

void TestGlobalAPIActions::walletIdAndOwnership()
{
    QFETCH(ScriptedReply, walletReply);
    QFETCH(ScriptedReply, nftReply);
    QFETCH(QJsonValue, walletId);
    QFETCH(bool, owns);
    QFETCH(int, nftRequests);

    const QString walletPath = pathOf(ProfileEndpoints::getProfileUserWalletId());
    const QString nftPath = pathOf(NFTEndpoints::getHederaAccountNFTDetails());
    m_platform.on("GET", walletPath, walletReply);
    m_platform.on("GET", nftPath, nftReply);

    // The keyword contains a space, so the comparison with the recorded query also checks that it
    // survives being encoded into the address.
    QCOMPARE(await(GlobalAPIActions::getUserWalletIdByProfileKeyword("sam rivers")), walletId);
    QCOMPARE(m_platform.lastRequest(walletPath).query,
             (Query{{"keyword", "sam rivers"}, {"is_mobile_app", "true"}}));
    // Given only the keyword, this call has to find the wallet id itself before it can ask for
    // collectibles.
    QCOMPARE(await(GlobalAPIActions::confirmProfileUserOwnsCollectibles("sam rivers")), owns);
    QCOMPARE(m_platform.requestCount(nftPath), nftRequests);
    // There is a request to inspect only when one was expected. It asks for a count of 1, since a
    // single collectible already settles the question of ownership.
    if (nftRequests)
        QCOMPARE(m_platform.lastRequest(nftPath).query,
                 (Query{{"accountId", walletId.toString()}, {"lastNftId", "0"}, {"lastNftSerial", "0"}, {"count", "1"},
                        {"is_mobile_app", "true"}}));
}

void TestGlobalAPIActions::walletPreloads()
{
    // Both preloads take the account id from the wallet state and send nothing without it, as the
    // next test shows.
    WalletState::instance().setUserWallet(obj(R"({"success": true, "hedera_account_id": "0.0.4801"})"));
    // An uncommon page size, so that the "12" found in both requests can be traced to this
    // setting.
    FiltersState::instance().setDefaultListingsCount(12);
    const QString txPath = pathOf(WalletEndpoints::getWalletTransactions());
    const QString nftPath = pathOf(NFTEndpoints::getHederaAccountNFTDetails());
    const QJsonObject transactions = obj(R"({"success": true, "transactions": [{"amount": 100000000}]})");
    const QJsonObject nfts = obj(R"({"success": true, "nfts": [{"token_id": "0.0.7101", "serial_number": 3}]})");
    m_platform.on("POST", txPath, ScriptedReply::json(transactions));
    m_platform.on("GET", nftPath, ScriptedReply::json(nfts));

    await(GlobalAPIActions::preloadUserWalletTransactions());
    await(GlobalAPIActions::preloadUserWalletNFTDetails());

    const RecordedRequest tx = m_platform.lastRequest(txPath);
    // The names are compared as a list, so the order of the fields is part of what is checked,
    // with is_mobile_app at the end.
    QCOMPARE(tx.fieldNames(), (QStringList{"account_id", "start_timestamp", "count", "is_mobile_app"}));
    QCOMPARE(tx.field("account_id"), "0.0.4801");
    QCOMPARE(tx.field("start_timestamp"), "0");
    QCOMPARE(tx.field("count"), "12");
    // The two preloads keep their results in different places: transactions go to the cache as the
    // raw reply, collectibles go to the wallet state as a parsed page.
    QCOMPARE(cached("walletTransactionsData"), QJsonValue(transactions));
    QCOMPARE(m_platform.lastRequest(nftPath).query,
             (Query{{"accountId", "0.0.4801"}, {"lastNftId", "0"}, {"lastNftSerial", "0"}, {"count", "12"},
                    {"is_mobile_app", "true"}}));
    QCOMPARE(WalletState::instance().preloadedCollectibles(), WalletCollectiblesPage::fromJson(nfts));

    // Failed preloads keep what was there.
    m_platform.on("POST", txPath, ScriptedReply::json(obj(R"({"success": false, "message": "x"})"), 400));
    // The second round fails in two ways, a JSON refusal for the transactions and a plain-text 500
    // for the collectibles. The comparisons after it repeat the earlier expected values, so
    // clearing on failure would be noticed.
    m_platform.on("GET", nftPath, ScriptedReply::text("down", 500));
    await(GlobalAPIActions::preloadUserWalletTransactions());
    await(GlobalAPIActions::preloadUserWalletNFTDetails());
    QCOMPARE(cached("walletTransactionsData"), QJsonValue(transactions));
    QCOMPARE(WalletState::instance().preloadedCollectibles(), WalletCollectiblesPage::fromJson(nfts));
}

void TestGlobalAPIActions::walletPreloadsWithoutWalletSendNothing()
{
    // Two ways of having no wallet: here the state is as init left it, and below it has been given
    // an empty object, which must not pass for a wallet.
    await(GlobalAPIActions::preloadUserWalletTransactions());
    WalletState::instance().setUserWallet(QJsonObject{});
    await(GlobalAPIActions::preloadUserWalletNFTDetails());
    // Counts requests on all paths, so a request sent to an unexpected endpoint would be caught as
    // well.
    QCOMPARE(m_platform.requests().size(), 0);
}

// Sets out how an item and its parent decide two request fields. A song sends release_id even when
// it has no value for it, while albums and playlists leave the field out. The column therefore
// tells a null string, meaning no field, from an empty one, meaning a field with no content.
void TestGlobalAPIActions::entityFlags_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonValue>("entity");
    QTest::addColumn<QJsonValue>("parent");
    QTest::addColumn<QString>("vidovor7");
    QTest::addColumn<QString>("releaseId"); // null: not sent

    const QJsonValue none;
    // The song has release 11 and its album 42; the request must carry 42.
    QTest::newRow("song in album: the album's release wins")
        << "song" << QJsonValue(obj(R"({"release_id": 11})")) << QJsonValue(obj(R"({"release_id": 42})"))
        << "false" << "42";
    QTest::newRow("song alone") << "song" << QJsonValue(obj(R"({"release_id": 11, "vidovor7": true})")) << none
                                << "true" << "11";
    // A parent whose release is null does not count as having one, so the song's own 11 is sent
    // and not an empty field.
    QTest::newRow("parent release null falls back")
        << "song" << QJsonValue(obj(R"({"release_id": 11})")) << QJsonValue(obj(R"({"release_id": null})"))
        << "false" << "11";
    QTest::newRow("song without release: empty field") << "song" << QJsonValue(obj("{}")) << none << "false" << "";
    QTest::newRow("parent vidovor7 true wins")
        << "song" << QJsonValue(obj(R"({"vidovor7": false})")) << QJsonValue(obj(R"({"vidovor7": true})"))
        << "true" << "";
    // The album holds release_id 3, yet the field is not sent, because its type is not "song".
    QTest::newRow("parent vidovor7 false: the entity's")
        << "album" << QJsonValue(obj(R"({"vidovor7": true, "release_id": 3})"))
        << QJsonValue(obj(R"({"vidovor7": false})")) << "true" << QString();
    // Unless the parent says true, the entity's own value goes as it holds it.
    QTest::newRow("entity flag null: empty field") << "song" << QJsonValue(obj(R"({"vidovor7": null})")) << none
                                                   << "" << "";
    // The parent's 1 is not the boolean true and so does not win, and the entity's "yes" is passed
    // on as text without being turned into true or false.
    QTest::newRow("entity flag not a boolean: as held")
        << "album" << QJsonValue(obj(R"({"vidovor7": "yes"})")) << QJsonValue(obj(R"({"vidovor7": 1})"))
        << "yes" << QString();
    QTest::newRow("no flag anywhere: false") << "album" << QJsonValue(obj("{}")) << none << "false" << QString();
    QTest::newRow("playlist sends no release") << "playlist" << QJsonValue(obj(R"({"release_id": 5})")) << none
                                               << "false" << QString();
}

void TestGlobalAPIActions::entityFlags()
{
    QFETCH(QString, type);
    QFETCH(QJsonValue, entity);
    QFETCH(QJsonValue, parent);
    QFETCH(QString, vidovor7);
    QFETCH(QString, releaseId);

    const QString likePath = pathOf(MusicEndpoints::likeItem());
    const QString queuePath = pathOf(PlaylistEndpoints::addItemToPlayQueue());
    const QJsonObject reply = obj(R"({"success": true, "message": "Liked", "isLiked": true})");
    m_platform.on("POST", likePath, ScriptedReply::json(reply));
    m_platform.on("POST", queuePath, ScriptedReply::json(QJsonObject{{"success", true}}));

    // The caller gets the platform's reply back whole. The same item is then sent again with the
    // flag reversed, which gives the two recorded requests compared below.
    QCOMPARE(await(GlobalAPIActions::likeUnlikeItem(7, entity, type, true, parent)), QJsonValue(reply));
    await(GlobalAPIActions::likeUnlikeItem(7, entity, type, false, parent));
    // A living object serves as the context for the queue action, so this test does not need a
    // current page.
    QObject page;
    await(GlobalAPIActions::addItemToPlayQueue(&page, 7, entity, type, parent));

    const QList<RecordedRequest> likes = m_platform.requests(likePath);
    QCOMPARE(likes.size(), 2);
    // The expected lists are built in the order of sending: release_id, when present, comes
    // between vidovor7 and is_mobile_app.
    QStringList likeFields{"id", "target", "unfan", "vidovor7"};
    QStringList queueFields{"id", "type", "vidovor7"};
    // Tests for null and not for empty: an empty releaseId still means that the field is sent.
    if (!releaseId.isNull()) {
        likeFields << "release_id";
        queueFields << "release_id";
    }
    likeFields << "is_mobile_app";
    queueFields << "is_mobile_app";
    QCOMPARE(likes[0].fieldNames(), likeFields);
    QCOMPARE(likes[0].field("id"), "7");
    QCOMPARE(likes[0].field("target"), type);
    // The boolean argument travels as a single letter, true as "t" and false as "f".
    QCOMPARE(likes[0].field("unfan"), "t");
    QCOMPARE(likes[1].field("unfan"), "f");
    QCOMPARE(likes[0].field("vidovor7"), vidovor7);
    const RecordedRequest queued = m_platform.lastRequest(queuePath);
    QCOMPARE(queued.fieldNames(), queueFields);
    QCOMPARE(queued.field("type"), type);
    QCOMPARE(queued.field("vidovor7"), vidovor7);
    if (!releaseId.isNull()) {
        QCOMPARE(likes[0].field("release_id"), releaseId);
        QCOMPARE(queued.field("release_id"), releaseId);
    }
}

// fields and values are parallel lists in the order of the request's parts, so the same position
// in both describes one part.
void TestGlobalAPIActions::playQueue_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("toastTitle");
    QTest::addColumn<QString>("toastMessage");

    const ScriptedReply ok = ScriptedReply::json(QJsonObject{{"success", true}});
    const ScriptedReply refused = ScriptedReply::json(obj(R"({"success": false, "message": "Queue is full"})"), 400);
    const ScriptedReply down = ScriptedReply::text("<html>bad gateway</html>", 502, "text/html");
    const QString add = pathOf(PlaylistEndpoints::addItemToPlayQueue());
    const QString removeMany = pathOf(PlaylistEndpoints::removeSongsFromPlayQueue());
    const QString removeOne = pathOf(PlaylistEndpoints::removeSongFromPlayQueue());
    QTest::newRow("add") << "add" << ok << add << QStringList{"id", "type", "vidovor7", "is_mobile_app"}
                         << QStringList{"12", "album", "false", "true"} << "Success" << "Added to play queue";
    // A refusal that carries a message shows that message to the user. The last row has an HTML
    // body with no message in it, and there a general text appears instead.
    QTest::newRow("add refused") << "add" << refused << add << QStringList{"id", "type", "vidovor7", "is_mobile_app"}
                                 << QStringList{"12", "album", "false", "true"} << "Oops" << "Queue is full";
    // Several songs travel as one field repeated, so three ids give three parts named "songids"
    // and not a single joined value.
    QTest::newRow("remove three") << "remove many" << ok << removeMany
                                  << QStringList{"songids", "songids", "songids", "is_mobile_app"}
                                  << QStringList{"4", "5", "6", "true"} << "Success" << "Removed from play queue";
    QTest::newRow("remove one") << "remove one" << ok << removeOne << QStringList{"songid", "is_mobile_app"}
                                << QStringList{"9", "true"} << "Success" << "Removed from play queue";
    QTest::newRow("remove one, server down") << "remove one" << down << removeOne
                                             << QStringList{"songid", "is_mobile_app"} << QStringList{"9", "true"}
                                             << "Oops" << "An error occurred, please try again";
}

void TestGlobalAPIActions::playQueue()
{
    QFETCH(QString, operation);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, path);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, values);
    QFETCH(QString, toastTitle);
    QFETCH(QString, toastMessage);

    m_platform.on("POST", path, reply);
    // The page on screen stands in for a given context that is gone.
    Navigation::instance().setCurrentPage(QStringLiteral("page"));
    // The context is null in all three calls, so they go through only because a current page was
    // set above. Without it they would send nothing.
    if (operation == "add")
        await(GlobalAPIActions::addItemToPlayQueue(nullptr, 12, obj("{}"), "album"));
    else if (operation == "remove many")
        await(GlobalAPIActions::removeSongsFromPlayQueue(nullptr, QJsonArray{4, 5, 6}));
    else
        await(GlobalAPIActions::removeOneSongFromPlayQueue(nullptr, 9));
    FrameScheduler::flush();

    const RecordedRequest sent = m_platform.lastRequest(path);
    QCOMPARE(sent.fieldNames(), fields);
    QStringList allValues;
    // Reads the raw parts and not fields by name, since a lookup by name could not show all of the
    // repeated "songids" values.
    for (const MultipartPart &part : sent.parts)
        allValues << QString::fromUtf8(part.data);
    QCOMPARE(allValues, values);

    // The expected title doubles as the row's success flag. The toast's kind, its duration and the
    // read of the queue all follow from it.
    const bool success = toastTitle == "Success";
    ToastPresenter &toast = ToastPresenter::instance();
    QVERIFY(toast.isVisible());
    QCOMPARE(toast.kind(), success ? SnackBarType::typeSuccess() : SnackBarType::typeError());
    QCOMPARE(toast.title(), toastTitle);
    QCOMPARE(toast.message(), toastMessage);
    QCOMPARE(toast.durationMs(), success ? 3000 : 5000);
    // After a change the player reads the server's queue back and keeps it.
    if (success) {
        // The read that follows a change is not awaited by the action, so the result is polled.
        // The platform sends the id as the number 77, and the player holds it as text.
        QTRY_COMPARE(MusicPlayState::instance().userPlayQueue().size(), 1);
        QCOMPARE(MusicPlayState::instance().userPlayQueue().at(0).id(), QStringLiteral("77"));
    }
    // A successful change causes exactly one read of the queue and a failed one causes none, since
    // then there is nothing new to fetch.
    QCOMPARE(queueReadsSettled(), success ? 1 : 0);
}

// An empty song list is never sent, and never reported as removed.
void TestGlobalAPIActions::removingNoSongsStillAsks()
{
    // An empty list still goes out as a request. With no ids there is no "songids" part, so
    // is_mobile_app is the single field, and a success reply brings the usual toast and one read
    // of the queue.
    const QString path = pathOf(PlaylistEndpoints::removeSongsFromPlayQueue());
    m_platform.on("POST", path, ScriptedReply::json(QJsonObject{{"success", true}}));
    Navigation::instance().setCurrentPage(QStringLiteral("page"));
    await(GlobalAPIActions::removeSongsFromPlayQueue(nullptr, QJsonArray()));
    FrameScheduler::flush();
    QCOMPARE(m_platform.requestCount(path), 1);
    QCOMPARE(m_platform.lastRequest(path).fieldNames(), QStringList{"is_mobile_app"});
    ToastPresenter &toast = ToastPresenter::instance();
    QVERIFY(toast.isVisible());
    QCOMPARE(toast.kind(), SnackBarType::typeSuccess());
    QCOMPARE(toast.message(), QStringLiteral("Removed from play queue"));
    QCOMPARE(queueReadsSettled(), 1);
}

void TestGlobalAPIActions::playQueueWithoutContextDoesNothing()
{
    m_platform.on("POST", pathOf(PlaylistEndpoints::addItemToPlayQueue()), ScriptedReply::json(QJsonObject{{"success", true}}));
    Navigation::instance().setCurrentPage(QStringLiteral("page"));
    Navigation::instance().leavePage(QStringLiteral("page")); // the page on screen is disposed
    // The pointer turns null when the object leaves the inner scope, which is how an action sees a
    // context destroyed before the call.
    QPointer<QObject> given;
    {
        QObject gone;
        given = &gone;
    }
    await(GlobalAPIActions::addItemToPlayQueue(given, 1, obj("{}"), "song"));
    // Covers a context that was null from the start. The page set above has been left, so the
    // fallback to the current page fails as well.
    await(GlobalAPIActions::removeOneSongFromPlayQueue(nullptr, 1));
    FrameScheduler::flush();
    // Has to come before queueReadsSettled, whose own barrier request would be counted here.
    QCOMPARE(m_platform.requests().size(), 0);
    QVERIFY(!ToastPresenter::instance().isVisible());
    QCOMPARE(queueReadsSettled(), 0);
}

void TestGlobalAPIActions::saveToPlaylistOpensTheSheet()
{
    // Keeps what the action passes on, so its contents can be checked, and returns a widget so
    // that a sheet is really opened.
    GlobalAPIActionHooks::instance().saveToPlaylistOptionsDropupWidget =
        [this](const SaveToPlaylistRequest &request) -> std::optional<DropupWidget> {
        m_sheetRequest = request;
        return DropupWidget(QUrl(QStringLiteral("qrc:/none.qml")));
    };
    // Smaller than the window set in init. The height of 800 is the base for the sheet's height
    // below: 0.8 * 800 = 640.
    WindowMetrics::instance().setWindowSize(QSizeF(900, 800)); // a bottom sheet of the requested height
    FrameScheduler::flush();

    QObject opener;
    auto done = std::make_shared<bool>(false);
    // The action ends only once its sheet is closed. Awaiting it here would block before the test
    // could reach the sheet, so it runs detached and reports through the flag.
    runDetached(GlobalAPIActions::saveItemToPlaylist(&opener, 31, "album", "Focus", true, false), done);

    // Checked without waiting, because a coroutine task of this kind starts at the call: by the
    // time runDetached returns, the hook has run and the sheet is on top.
    QVERIFY(m_sheetRequest);
    QCOMPARE(m_sheetRequest->entityId, QJsonValue(31));
    QCOMPARE(m_sheetRequest->entityType, "album");
    QCOMPARE(m_sheetRequest->isFromOwnExistingPlaylist, true);
    QCOMPARE(m_sheetRequest->existingPlaylistName, "Focus");
    DropupRoute *sheet = SheetPresenter::instance().top();
    QVERIFY(sheet);
    QCOMPARE(sheet->requestedHeight(), 0.8 * 800);
    QCOMPARE(sheet->manipulateMobileBottomPlayerDisplay(), false);
    // The sheet is still open, so the action must not have ended. Closing it is what lets the flag
    // turn true, and that is polled because it may take a turn of the event loop.
    QVERIFY(!*done);
    sheet->close();
    QTRY_VERIFY(*done);
}

void TestGlobalAPIActions::saveToPlaylistWithoutContextOrSheetOpensNothing()
{
    // No sheet known yet.
    QObject opener;
    // The opener is alive, so the missing hook is the reason that nothing opens. The await also
    // proves that the action ends by itself when there is no sheet to wait for.
    await(GlobalAPIActions::saveItemToPlaylist(&opener, 1, "song"));
    QVERIFY(!SheetPresenter::instance().anyOpen());

    GlobalAPIActionHooks::instance().saveToPlaylistOptionsDropupWidget = [this](const SaveToPlaylistRequest &r) {
        m_sheetRequest = r;
        return std::optional<DropupWidget>(DropupWidget(QUrl(QStringLiteral("qrc:/none.qml"))));
    };
    // The page on screen is not used when the caller says so, and the given context is gone.
    Navigation::instance().setCurrentPage(QStringLiteral("page"));
    // The last argument turns off the fallback to the current page. A page is set and a hook is
    // installed, so either would lead to an open sheet if the null context were not enough to stop
    // the action.
    await(GlobalAPIActions::saveItemToPlaylist(nullptr, 1, "song", {}, false, true, false));
    // The hook was not even asked, so the context is checked before a sheet is built.
    QVERIFY(!m_sheetRequest);
    QVERIFY(!SheetPresenter::instance().anyOpen());
}

// The test class is declared in this source file and uses Q_OBJECT, so its moc output has to be
// included here too; otherwise its meta-object would be missing at link time.
ONDRIX_TEST_MAIN(TestGlobalAPIActions)
#include "tst_global_api_actions.moc"
