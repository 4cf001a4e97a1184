/*
 * Runs platform requests shared by many screens and puts their results into the session, wallet
 * and application state objects or the preference store. Loaders that can start from a stored copy
 * give a fetch, an accept and an apply function to one helper, which decides whether cache or
 * network answers. The profile loader does this itself, because it shows the stored copy and
 * refreshes behind it. Balance and wallet reads take a ticket before their first wait, so a late
 * answer can be told from a newer one. Play-queue changes share one request helper that reports
 * the outcome and starts the queue refresh.
 */
#include "common/actions/api/global_api_actions.h"
#include "common/actions/wallet/wallet_reads.h"

#include "common/actions/api/global_api_action_hooks.h"
#include "common/actions/settings/settings_actions.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/firebase/firebase_utils.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/filters_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "common/player/playlist_functions.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "ff/frame_scheduler.h"
#include "common/utils/session_utils.h"
#include "common/utils/utils_app.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/nav/navigation.h"

#include <QStringList>

// These texts name the entries in the preference store, so changing one leaves a reply saved under
// the old text unread.
const QString GlobalAPIActions::kPlimRateCacheKey = QStringLiteral("plimRateData");
const QString GlobalAPIActions::kPlimBalanceCacheKey = QStringLiteral("plimBalanceData");
const QString GlobalAPIActions::kWalletCacheKey = QStringLiteral("walletPageData");
const QString GlobalAPIActions::kSaucerSwapTokensCacheKey = QStringLiteral("saucerSwapTokensData");
const QString GlobalAPIActions::kWalletTransactionsCacheKey = QStringLiteral("walletTransactionsData");

namespace {

// Tells whether the key is there, not whether its value is usable: {"plim_price": null} passes.
// Anything that is not an object, a null reply included, gives false.
bool hasKey(const QJsonValue &value, QLatin1String key)
{
    return value.isObject() && value.toObject().contains(key);
}

// Needs no check beforehand: toObject() of a non-object is an empty object, so a null reply and a
// missing key both come back as Undefined.
QJsonValue field(const QJsonValue &value, QLatin1String key) { return value.toObject().value(key); }

// Some page is on screen (when asked to count it) or the given context still
// exists: an operation that needs an opener may go on.
bool hasContext(const QPointer<QObject> &given, bool countCurrentPage = true)
{
    // With countCurrentPage false this test is skipped, and the given object itself must still be
    // alive.
    if (countCurrentPage && !Navigation::instance().currentPage().isEmpty())
        return true;
    return !given.isNull();
}

// Sends a cached reply or the fetched one to `apply`; caches a fetched one
// that `accept` takes (read as a reply, cached or not). `fetchWhenCacheEmpty`: an empty cache fetches instead
// (applied, not cached).
QCoro::Task<void> loadCached(bool getDataFromCache, bool fetchWhenCacheEmpty, QString cacheKey,
                             std::function<QCoro::Task<QJsonValue>()> fetch,
                             std::function<bool(const ApiReply &)> accept,
                             std::function<void(const QJsonValue &)> apply)
{
    // The parameters are taken by value so that they live in the coroutine's frame: the three
    // functions and the key are still needed after the waits below, when the caller's temporaries
    // may be gone.
    QJsonValue reply;
    bool fromCache = false;
    if (getDataFromCache) {
        reply = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(cacheKey);
        // A null counts as an empty cache. Here the two kinds of loader part: the price and token
        // loaders stop, while the balance and wallet loaders go on to fetch.
        fromCache = !reply.isNull();
        if (!fromCache && !fetchWhenCacheEmpty)
            co_return;
    }
    if (!fromCache)
        reply = co_await fetch();
    // A stored copy passes the same test as a fetched one, so a reply that fails it stops here, is
    // not written, and leaves the state as it was.
    if (!accept(ApiReply(reply)))
        co_return;
    // Tests what was asked for, not where the reply came from. With getDataFromCache true and an
    // empty cache, fromCache is false and the reply was fetched, yet nothing is written.
    if (!getDataFromCache)
        co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(reply, cacheKey);
    // Runs after the write has finished, so time may have passed since accept. An apply that must
    // not overwrite newer state has to check again, as the balance loader does.
    apply(reply);
}

// Takes the reply by value because getUserProfile starts it without awaiting it and may finish
// first. The session is filled before the first co_await, so a caller that goes straight on finds
// the profile, photo address and accounts in place. The two processing steps then run one after
// the other.
QCoro::Task<void> setProfileData(QJsonValue reply)
{
    const QJsonObject view = field(reply, QLatin1String("view")).toObject();
    UserSession::instance().setUserProfile(field(reply, QLatin1String("view")));
    UserSession::instance().setUserProfilePhotoUrl(Formatters::imagePathToURL(view.value(QLatin1String("img_path")).toString()));
    UserSession::instance().setUserProfileAccounts(field(reply, QLatin1String("accounts")));
    co_await AppTourUtils::processAppTourDetailsFromProfileJSON(view);
    co_await Utils::processAppUseDetailsFromProfileJSON(view);
}

// Common path of the three play-queue changes. The context is tested once, before sending; a page
// that closes during the request stops neither the toast nor the refresh.
QCoro::Task<void> playQueueRequest(QPointer<QObject> context, QString url, ApiMap fields, QString successMessage)
{
    if (!hasContext(context))
        co_return;
    const ApiReply reply(co_await APIService::postRequest(url, true, std::move(fields)));
    if (reply.success()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                              successMessage, 3000);
        // The player's copy of the server queue follows; started, not awaited.
        FirebaseUtils::runDetached(PlaylistFunctions::refreshUserPlayQueue(), "play queue refresh");
        co_return;
    }
    // The refresh is tied to success, so a refused change shows its message and leaves the
    // player's copy of the queue alone.
    reply.showErrorToast(5000);
}

// The first `count` collectibles of a Hedera account.
QCoro::Task<QJsonValue> nftDetailsPage(const QJsonValue &accountId, qint64 count)
{
    // Returns the request's own task without looking at the reply, so each caller tests success
    // itself.
    return APIService::getRequest(NFTEndpoints::getHederaAccountNFTDetails(), true,
                                  ApiMap{
                                      {QStringLiteral("accountId"), ApiValue(accountId)},
                                      {QStringLiteral("lastNftId"), "0"},
                                      {QStringLiteral("lastNftSerial"), "0"},
                                      {QStringLiteral("count"), count},
                                  });
}

// The page length is the default listings count, the same setting that sizes the preloaded
// collectibles.
ApiMap walletTransactionsPage(const QJsonValue &accountId)
{
    return ApiMap{
        {QStringLiteral("account_id"), ApiValue(accountId)},
        {QStringLiteral("start_timestamp"), "0"},
        {QStringLiteral("count"), FiltersState::instance().defaultListingsCount()},
    };
}

bool hasWallet() { return WalletState::instance().hasWallet(); }

} // namespace

// The reply is accepted on the presence of plim_price, not on a success field. The other two
// values are not checked, so when one is missing its setter receives Undefined.
QCoro::Task<void> GlobalAPIActions::getPLIMRate(bool getDataFromCache)
{
    co_await loadCached(
        getDataFromCache, false, kPlimRateCacheKey,
        [] { return APIService::getRequest(WalletEndpoints::getPLIMRate(), false); },
        [](const ApiReply &reply) { return hasKey(reply.data(), QLatin1String("plim_price")); },
        [](const QJsonValue &reply) {
            // The reply is captured by value because the callback may run after this coroutine has
            // ended. All three values are set in one callback, so prices from one reply change
            // together.
            FrameScheduler::afterFrame([reply] {
                WalletState::instance().setPlimPrice(field(reply, QLatin1String("plim_price")));
                WalletState::instance().setPlimPerMinuteRate(field(reply, QLatin1String("plim_per_minute")));
                WalletState::instance().setHbarPrice(field(reply, QLatin1String("hbar_price")));
            });
        });
}

QCoro::Task<void> GlobalAPIActions::getPLIMBalance(bool getDataFromCache)
{
    // A platform answer is kept only when no balance answer asked for after
    // this read began has landed (WalletState's tickets; taken before the
    // cache is read, which may take a while). The stored copy is only a
    // first value: once an answer was kept (a charge's included) the amount
    // held is newer than it.
    const quint64 ticket = WalletState::instance().startBalanceRequest();
    // Shared with the three lambdas by reference. That works because this coroutine's frame holds
    // it and stays suspended until loadCached has finished; a callback that ran later would need
    // its own copy.
    bool fetched = false;
    co_await loadCached(
        getDataFromCache, true, kPlimBalanceCacheKey,
        [&fetched] {
            fetched = true;
            return APIService::getRequest(WalletEndpoints::getPLIMBalance());
        },
        [&fetched, ticket](const ApiReply &reply) {
            WalletState &wallet = WalletState::instance();
            // The order of the tests matters: a failed reply never reaches keepBalanceAnswer, so
            // it cannot count as an answer. Example: read A starts, then read B; B's answer lands
            // and is kept, and A's later answer is refused here, neither stored nor applied.
            return reply.success() && (fetched ? wallet.keepBalanceAnswer(ticket) : !wallet.hasBalanceAnswer());
        },
        [&fetched, ticket](const QJsonValue &reply) {
            // Storing the answer waits: one kept meanwhile is newer.
            WalletState &wallet = WalletState::instance();
            // Repeats the accept test without keeping anything new. It matters for the network
            // form, which waits for its write between accept and apply; in the cache form the two
            // run back to back.
            if (fetched ? !wallet.isLatestBalanceAnswer(ticket) : wallet.hasBalanceAnswer())
                return;
            wallet.setPLIMBalance(field(reply, QLatin1String("plim_balance")));
            wallet.setUnpaidPLIMAmount(field(reply, QLatin1String("unpaid_tokens")));
        });
}

QCoro::Task<void> GlobalAPIActions::getUserWallet(bool getDataFromCache)
{
    // A read that started earlier than one already applied is dropped.
    const quint64 ticket = WalletReads::startTicket();
    // The ticket is already taken when the cache or the network is asked, so what counts is the
    // order in which reads start, not the order in which they answer.
    co_await loadCached(
        getDataFromCache, true, kWalletCacheKey, [] { return APIService::getRequest(WalletEndpoints::getWallet()); },
        &ApiReply::success, [ticket](const QJsonValue &reply) { WalletReads::applyWallet(ticket, ApiReply(reply)); });
}

QCoro::Task<void> GlobalAPIActions::getSaucerSwapTokens(bool getDataFromCache)
{
    // With an empty cache this ends without fetching, so a caller that must have the list also
    // needs the network form. A successful reply without tokens is still accepted and hands
    // Undefined to the setter.
    co_await loadCached(
        getDataFromCache, false, kSaucerSwapTokensCacheKey,
        [] { return APIService::getRequest(TradePlimEndpoints::getSaucerSwapTokens()); }, &ApiReply::success,
        [](const QJsonValue &reply) { WalletState::instance().setSaucerSwapTokens(field(reply, QLatin1String("tokens"))); });
}

QCoro::Task<void> GlobalAPIActions::getUserProfile(bool getDataFromCache)
{
    // Both branches need the cache key, which is made from the profile endpoint and the signed-in
    // user's keyword, so the keyword is awaited before anything else.
    const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
    const QString cacheKey =
        SharedPreferenceUtils::getOwnProfileDataSharedPreferencesKey(ProfileEndpoints::getUser(), keyword);
    if (getDataFromCache) {
        const QJsonValue cached = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(cacheKey);
        // A null copy, or one without a view, falls through to the awaited network form below.
        if (hasKey(cached, QLatin1String("view"))) {
            setProfileData(cached);  // started, not awaited
            // Called with false, which skips this branch, so the recursion goes one level deep.
            getUserProfile(false); // started, not awaited
            co_return;
        }
        co_await getUserProfile(false);
        co_return;
    }
    const QJsonValue reply = co_await APIService::getRequest(ProfileEndpoints::getUser());
    if (!hasKey(ApiReply(reply).data(), QLatin1String("view")))
        co_return;
    // Applied before the write, so the screen does not wait for storage. A reply without a view
    // has returned above and therefore never replaces the stored profile.
    setProfileData(reply); // started, not awaited
    co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(reply, cacheKey);
}

QCoro::Task<void> GlobalAPIActions::getUserSettings()
{
    // Through the one read, so it cannot undo a setting saved meanwhile.
    co_await SettingsActions::reloadUserSettings();
}

QCoro::Task<void> GlobalAPIActions::getUserKYCData()
{
    const ApiReply reply(co_await APIService::getRequest(KYCEndpoints::kyc()));
    // The whole reply is kept, not an inner part of it; a failed read leaves the earlier data in
    // place.
    if (reply.success())
        UserSession::instance().setUserKYCData(reply.raw());
}

QCoro::Task<void> GlobalAPIActions::getNFTConstants()
{
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTConstants()));
    if (reply.data().isObject())
        AppState::instance().setNFTConstants(CollectibleConstants::fromJson(reply.data().toObject()));
}

QCoro::Task<void> GlobalAPIActions::getExistingUserPlaylists()
{
    const ApiReply reply(co_await APIService::getRequest(PlaylistEndpoints::getUserPlaylists()));
    if (!reply.success())
        co_return;
    const QJsonValue playlists = reply.value(QLatin1String("playlists"));
    if (!playlists.isArray())
        co_return;
    QStringList names;
    // All or nothing: the names are gathered locally and set once at the end. For ["Mix", 7] the
    // loop returns at 7, and the session keeps the list it had instead of one cut down to "Mix".
    for (const QJsonValue &name : playlists.toArray()) {
        if (!name.isString())
            co_return;
        names.append(name.toString());
    }
    UserSession::instance().setExistingUserPlaylists(names);
}

QCoro::Task<QJsonValue> GlobalAPIActions::getUserWalletIdByProfileKeyword(QString profileKeyword)
{
    ApiMap query{{QStringLiteral("keyword"), profileKeyword}};
    const ApiReply reply(
        co_await APIService::getRequest(ProfileEndpoints::getProfileUserWalletId(), true, std::move(query)));
    if (!reply.success())
        co_return QJsonValue(QJsonValue::Null);
    const QJsonValue walletId = reply.value(QLatin1String("wallet_id"));
    // A successful reply without wallet_id is turned from Undefined into null, so callers have a
    // single value for "no wallet".
    co_return walletId.isUndefined() ? QJsonValue(QJsonValue::Null) : walletId;
}

QCoro::Task<bool> GlobalAPIActions::confirmProfileUserOwnsCollectibles(QString profileKeyword)
{
    const QJsonValue walletId = co_await getUserWalletIdByProfileKeyword(std::move(profileKeyword));
    // A failed lookup arrives as null and ends in false without a second request.
    co_return co_await confirmWalletOwnsCollectibles(walletId);
}

QCoro::Task<bool> GlobalAPIActions::confirmWalletOwnsCollectibles(QJsonValue walletId)
{
    if (walletId.isNull() || walletId.isUndefined())
        co_return false;
    // One entry is enough to prove ownership, so the page is limited to 1.
    const ApiReply reply(co_await nftDetailsPage(walletId, 1));
    // A reply without an nfts list reads as an empty array, and so as false.
    co_return reply.success() && !reply.value(QLatin1String("nfts")).toArray().isEmpty();
}

QCoro::Task<void> GlobalAPIActions::preloadUserWalletTransactions()
{
    if (!hasWallet())
        co_return;
    // Read into a local before the wait, so the request is for the account held when the preload
    // began.
    const QJsonValue accountId(WalletState::instance().wallet().hederaAccountId);
    const ApiReply reply(co_await APIService::postRequest(WalletEndpoints::getWalletTransactions(), true,
                                                          walletTransactionsPage(accountId)));
    // The transactions go to the preference store and not to WalletState, unlike the collectibles
    // preloaded below. A failed reply leaves the stored copy untouched.
    if (reply.success())
        co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(reply.raw(), kWalletTransactionsCacheKey);
}

QCoro::Task<void> GlobalAPIActions::preloadUserWalletNFTDetails()
{
    if (!hasWallet())
        co_return;
    const QJsonValue accountId(WalletState::instance().wallet().hederaAccountId);
    const ApiReply reply(co_await nftDetailsPage(accountId, FiltersState::instance().defaultListingsCount()));
    if (reply.success())
        WalletState::instance().setPreloadedUserWalletNFTDetails(reply.raw());
}

QJsonValue GlobalAPIActions::vidovor7Flag(const QJsonValue &entityJson, const QJsonValue &entityParentJSON)
{
    // The parent's true wins; otherwise the entity's own value as it holds
    // it (a null goes as an empty field); false when it has none.
    if (field(entityParentJSON, QLatin1String("vidovor7")) == QJsonValue(true))
        return true;
    if (hasKey(entityJson, QLatin1String("vidovor7")))
        return field(entityJson, QLatin1String("vidovor7"));
    return false;
}

QJsonValue GlobalAPIActions::releaseIdOf(const QJsonValue &entityJson, const QJsonValue &entityParentJSON)
{
    // Parent and entity are tested differently: a null in the parent is passed over, while the
    // entity's value is returned as it stands once the key exists. Parent 12 and entity 5 give 12;
    // parent null and entity 5 give 5; no key in either gives Undefined.
    const QJsonValue parentValue = field(entityParentJSON, QLatin1String("release_id"));
    if (!parentValue.isNull() && !parentValue.isUndefined())
        return parentValue;
    if (hasKey(entityJson, QLatin1String("release_id")))
        return field(entityJson, QLatin1String("release_id"));
    return QJsonValue(QJsonValue::Undefined);
}

QCoro::Task<QJsonValue> GlobalAPIActions::likeUnlikeItem(QJsonValue id, QJsonValue entityJson, QString target,
                                                          bool unfan, QJsonValue entityParentJSON)
{
    // unfan is sent as the text "t" or "f", not as a boolean.
    ApiMap fields{
        {QStringLiteral("id"), ApiValue(id)},
        {QStringLiteral("target"), target},
        {QStringLiteral("unfan"), unfan ? QStringLiteral("t") : QStringLiteral("f")},
        {QStringLiteral("vidovor7"), ApiValue(vidovor7Flag(entityJson, entityParentJSON))},
    };
    // The comparison is exact and case-sensitive, so any target other than "song" is sent without
    // release_id. addItemToPlayQueue applies the same rule to its type.
    if (target == QLatin1String("song"))
        fields.set(QStringLiteral("release_id"), ApiValue(releaseIdOf(entityJson, entityParentJSON)));
    co_return co_await APIService::postRequest(MusicEndpoints::likeItem(), true, std::move(fields));
}

QCoro::Task<void> GlobalAPIActions::addItemToPlayQueue(QPointer<QObject> context, QJsonValue id,
                                                       QJsonValue entityJson, QString type,
                                                       QJsonValue entityParentJSON)
{
    ApiMap fields{
        {QStringLiteral("id"), ApiValue(id)},
        {QStringLiteral("type"), type},
        {QStringLiteral("vidovor7"), ApiValue(vidovor7Flag(entityJson, entityParentJSON))},
    };
    if (type == QLatin1String("song"))
        fields.set(QStringLiteral("release_id"), ApiValue(releaseIdOf(entityJson, entityParentJSON)));
    // The fields are built before the context is tested; playQueueRequest drops them unsent when
    // no opener is left.
    co_await playQueueRequest(context, PlaylistEndpoints::addItemToPlayQueue(), std::move(fields),
                              QStringLiteral("Added to play queue"));
}

QCoro::Task<void> GlobalAPIActions::removeSongsFromPlayQueue(QPointer<QObject> context, QJsonArray songIds)
{
    // An empty list is asked too, with no "songids" field at all.
    ApiMap fields{{QStringLiteral("songids"), ApiValue(songIds)}};
    co_await playQueueRequest(context, PlaylistEndpoints::removeSongsFromPlayQueue(), std::move(fields),
                              QStringLiteral("Removed from play queue"));
}

QCoro::Task<void> GlobalAPIActions::removeOneSongFromPlayQueue(QPointer<QObject> context, QJsonValue songId)
{
    // The single form has its own endpoint and sends songid, where the list form sends songids.
    ApiMap fields{{QStringLiteral("songid"), ApiValue(songId)}};
    co_await playQueueRequest(context, PlaylistEndpoints::removeSongFromPlayQueue(), std::move(fields),
                              QStringLiteral("Removed from play queue"));
}

QCoro::Task<void> GlobalAPIActions::saveItemToPlaylist(QPointer<QObject> context, QJsonValue id, QString type,
                                                       QString existingPlaylistName, bool isFromOwnExistingPlaylist,
                                                       bool manipulateMobileBottomPlayerDisplay,
                                                       bool useCurrentPageBuildContext)
{
    // useCurrentPageBuildContext decides whether a page on screen is enough. With false, the
    // context itself must still exist, even while some page is showing.
    if (!hasContext(context, useCurrentPageBuildContext))
        co_return;
    // Start-up code may have left the hook unset, and calling an empty std::function throws, so it
    // is tested before use.
    const auto &sheetFor = GlobalAPIActionHooks::instance().saveToPlaylistOptionsDropupWidget;
    if (!sheetFor)
        co_return;
    const std::optional<DropupWidget> sheet =
        sheetFor(SaveToPlaylistRequest{id, type, isFromOwnExistingPlaylist, existingPlaylistName});
    if (!sheet)
        co_return;
    // The height passed below is worked out once, on opening: 0.8 of a window 900 high gives 720,
    // and a later resize does not change that value.
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = manipulateMobileBottomPlayerDisplay;
    // The sheet host shows it; a context that is gone opens it all the same.
    co_await DropupUtils::showDropup(*sheet, context.data(), 0.8 * WindowMetrics::instance().windowSize().height(),
                                     options);
}

QCoro::Task<void> GlobalAPIActions::getAppSettings()
{
    const ApiReply reply(co_await APIService::getRequest(AuthEndpoints::getMobileAppSettings()));
    if (!hasKey(reply.data(), QLatin1String("firebase_app_check_enabled")))
        co_return;
    AppState &state = AppState::instance();
    // toBool() gives false for anything but a JSON boolean, so the text "true" would read as off.
    // A reply without the key has returned above and leaves the flag as it was.
    state.setFirebaseAppCheckEnabled(reply.value(QLatin1String("firebase_app_check_enabled")).toBool());
    // The app-check token is never issued on the desktop, so nothing asks for
    // one, and the reCAPTCHA settings are not kept.
}
