#include "common/actions/api/global_api_actions.h"

#include "common/actions/api/global_api_action_hooks.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/notifiers/app_state.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "ff/frame_scheduler.h"
#include "common/utils/session_utils.h"
#include "common/utils/utils_app.h"
#include "common/utils/snack_bar_helper.h"

#include <QStringList>

const QString GlobalAPIActions::kPlimRateCacheKey = QStringLiteral("plimRateData");
const QString GlobalAPIActions::kPlimBalanceCacheKey = QStringLiteral("plimBalanceData");
const QString GlobalAPIActions::kWalletCacheKey = QStringLiteral("walletPageData");
const QString GlobalAPIActions::kSaucerSwapTokensCacheKey = QStringLiteral("saucerSwapTokensData");
const QString GlobalAPIActions::kWalletTransactionsCacheKey = QStringLiteral("walletTransactionsData");

namespace {

bool succeeded(const QJsonValue &reply)
{
    return reply.isObject() && reply.toObject().value(QLatin1String("success")) == QJsonValue(true);
}

// A reply map made from a failed request, or one that says it failed. Replies
// read without a "success" test must not take one of these for data.
bool isErrorReply(const QJsonValue &reply)
{
    if (!reply.isObject())
        return false;
    const QJsonObject map = reply.toObject();
    if (map.contains(QLatin1String("isUnknownError")))
        return true;
    if (map.contains(QLatin1String("success")) && map.value(QLatin1String("success")) != QJsonValue(true))
        return true;
    // What an empty or markup success body becomes: the default message alone.
    return map.size() == 1 && map.contains(QLatin1String("message"));
}

bool hasKey(const QJsonValue &value, QLatin1String key)
{
    return value.isObject() && value.toObject().contains(key);
}

QJsonValue field(const QJsonValue &value, QLatin1String key) { return value.toObject().value(key); }

// The page on screen while it lives, else the given context; null when both are gone.
QPointer<QObject> pickContext(const QPointer<QObject> &given, bool preferCurrentPage = true)
{
    if (preferCurrentPage) {
        if (QObject *page = AppState::instance().currentPageContext())
            return page;
    }
    return given;
}

// Sends a cached reply or the fetched one to `apply`; caches a fetched one
// that `accept` takes. `fetchWhenCacheEmpty`: an empty cache fetches instead
// (applied, not cached).
QCoro::Task<void> loadCached(bool getDataFromCache, bool fetchWhenCacheEmpty, QString cacheKey,
                             std::function<QCoro::Task<QJsonValue>()> fetch,
                             std::function<bool(const QJsonValue &)> accept,
                             std::function<void(const QJsonValue &)> apply)
{
    QJsonValue reply;
    bool fromCache = false;
    if (getDataFromCache) {
        reply = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(cacheKey);
        fromCache = !reply.isNull();
        if (!fromCache && !fetchWhenCacheEmpty)
            co_return;
    }
    if (!fromCache)
        reply = co_await fetch();
    if (!accept(reply))
        co_return;
    if (!getDataFromCache)
        co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(reply, cacheKey);
    apply(reply);
}

QCoro::Task<void> setProfileData(QJsonValue reply)
{
    AppState &state = AppState::instance();
    const QJsonObject view = field(reply, QLatin1String("view")).toObject();
    state.setUserProfile(field(reply, QLatin1String("view")));
    state.setUserProfilePhotoUrl(Formatters::imagePathToURL(view.value(QLatin1String("img_path")).toString()));
    state.setUserProfileAccounts(field(reply, QLatin1String("accounts")));
    co_await AppTourUtils::processAppTourDetailsFromProfileJSON(view);
    co_await Utils::processAppUseDetailsFromProfileJSON(view);
}

QCoro::Task<void> playQueueRequest(QPointer<QObject> context, QString url, ApiMap fields, QString successMessage)
{
    if (!pickContext(context))
        co_return;
    const QJsonValue reply = co_await APIService::postRequest(url, true, std::move(fields));
    if (succeeded(reply)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                              successMessage, 3000);
        if (const auto &refresh = GlobalAPIActionHooks::instance().refreshUserPlayQueue)
            refresh(); // started, not awaited
        co_return;
    }
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                          field(reply, QLatin1String("message")).toVariant(), 5000);
}

// The first `count` collectibles of a Hedera account.
QCoro::Task<QJsonValue> nftDetailsPage(const QJsonValue &accountId, qint64 count)
{
    return APIService::getRequest(NFTEndpoints::getHederaAccountNFTDetails(), true,
                                  ApiMap{
                                      {QStringLiteral("accountId"), ApiValue(accountId)},
                                      {QStringLiteral("lastNftId"), "0"},
                                      {QStringLiteral("lastNftSerial"), "0"},
                                      {QStringLiteral("count"), count},
                                  });
}

ApiMap walletTransactionsPage(const QJsonValue &accountId)
{
    return ApiMap{
        {QStringLiteral("account_id"), ApiValue(accountId)},
        {QStringLiteral("start_timestamp"), "0"},
        {QStringLiteral("count"), AppState::instance().defaultListingsCount()},
    };
}

bool hasWallet()
{
    const QJsonValue wallet = AppState::instance().userWallet();
    if (wallet.isObject())
        return !wallet.toObject().isEmpty();
    if (wallet.isArray())
        return !wallet.toArray().isEmpty();
    return !wallet.isNull() && !wallet.isUndefined();
}

} // namespace

QCoro::Task<void> GlobalAPIActions::getPLIMRate(bool getDataFromCache)
{
    co_await loadCached(
        getDataFromCache, false, kPlimRateCacheKey,
        [] { return APIService::getRequest(WalletEndpoints::getPLIMRate(), false); },
        [](const QJsonValue &reply) { return hasKey(reply, QLatin1String("plim_price")) && !isErrorReply(reply); },
        [](const QJsonValue &reply) {
            FrameScheduler::afterFrame([reply] {
                AppState &state = AppState::instance();
                state.setPlimPrice(field(reply, QLatin1String("plim_price")));
                state.setPlimPerMinuteRate(field(reply, QLatin1String("plim_per_minute")));
                state.setHbarPrice(field(reply, QLatin1String("hbar_price")));
            });
        });
}

QCoro::Task<void> GlobalAPIActions::getPLIMBalance(bool getDataFromCache)
{
    co_await loadCached(
        getDataFromCache, true, kPlimBalanceCacheKey,
        [] { return APIService::getRequest(WalletEndpoints::getPLIMBalance()); }, succeeded,
        [](const QJsonValue &reply) {
            AppState &state = AppState::instance();
            state.setPLIMBalance(field(reply, QLatin1String("plim_balance")));
            state.setUnpaidPLIMAmount(field(reply, QLatin1String("unpaid_tokens")));
        });
}

QCoro::Task<void> GlobalAPIActions::getUserWallet(bool getDataFromCache)
{
    co_await loadCached(
        getDataFromCache, true, kWalletCacheKey, [] { return APIService::getRequest(WalletEndpoints::getWallet()); },
        succeeded, [](const QJsonValue &reply) { AppState::instance().setUserWallet(reply); });
}

QCoro::Task<void> GlobalAPIActions::getSaucerSwapTokens(bool getDataFromCache)
{
    co_await loadCached(
        getDataFromCache, false, kSaucerSwapTokensCacheKey,
        [] { return APIService::getRequest(TradePlimEndpoints::getSaucerSwapTokens()); }, succeeded,
        [](const QJsonValue &reply) { AppState::instance().setSaucerSwapTokens(field(reply, QLatin1String("tokens"))); });
}

QCoro::Task<void> GlobalAPIActions::getUserProfile(bool getDataFromCache)
{
    const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
    const QString cacheKey =
        SharedPreferenceUtils::getOwnProfileDataSharedPreferencesKey(ProfileEndpoints::getUser(), keyword);
    if (getDataFromCache) {
        const QJsonValue cached = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(cacheKey);
        if (hasKey(cached, QLatin1String("view"))) {
            setProfileData(cached);  // started, not awaited
            getUserProfile(false); // started, not awaited
            co_return;
        }
        co_await getUserProfile(false);
        co_return;
    }
    const QJsonValue reply = co_await APIService::getRequest(ProfileEndpoints::getUser());
    if (!hasKey(reply, QLatin1String("view")) || isErrorReply(reply))
        co_return;
    setProfileData(reply); // started, not awaited
    co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(reply, cacheKey);
}

QCoro::Task<void> GlobalAPIActions::getUserSettings()
{
    const QJsonValue reply = co_await APIService::getRequest(SettingsEndpoints::getUserSettings());
    if (succeeded(reply))
        AppState::instance().setUserSettings(reply);
}

QCoro::Task<void> GlobalAPIActions::getUserKYCData()
{
    const QJsonValue reply = co_await APIService::getRequest(KYCEndpoints::kyc());
    if (succeeded(reply))
        AppState::instance().setUserKYCData(reply);
}

QCoro::Task<void> GlobalAPIActions::getNFTConstants()
{
    const QJsonValue reply = co_await APIService::getRequest(NFTEndpoints::getNFTConstants());
    if (reply.isObject() && !isErrorReply(reply))
        AppState::instance().setNFTConstants(reply);
}

QCoro::Task<void> GlobalAPIActions::getExistingUserPlaylists()
{
    const QJsonValue reply = co_await APIService::getRequest(PlaylistEndpoints::getUserPlaylists());
    if (!succeeded(reply))
        co_return;
    const QJsonValue playlists = field(reply, QLatin1String("playlists"));
    if (!playlists.isArray())
        co_return;
    QStringList names;
    for (const QJsonValue &name : playlists.toArray()) {
        if (!name.isString())
            co_return;
        names.append(name.toString());
    }
    AppState::instance().setExistingUserPlaylists(names);
}

QCoro::Task<QJsonValue> GlobalAPIActions::getUserWalletIdByProfileKeyword(QString profileKeyword)
{
    ApiMap query{{QStringLiteral("keyword"), profileKeyword}};
    const QJsonValue reply =
        co_await APIService::getRequest(ProfileEndpoints::getProfileUserWalletId(), true, std::move(query));
    if (!succeeded(reply))
        co_return QJsonValue(QJsonValue::Null);
    const QJsonValue walletId = field(reply, QLatin1String("wallet_id"));
    co_return walletId.isUndefined() ? QJsonValue(QJsonValue::Null) : walletId;
}

QCoro::Task<bool> GlobalAPIActions::confirmProfileUserOwnsCollectibles(QString profileKeyword)
{
    const QJsonValue walletId = co_await getUserWalletIdByProfileKeyword(std::move(profileKeyword));
    if (walletId.isNull())
        co_return false;
    const QJsonValue reply = co_await nftDetailsPage(walletId, 1);
    co_return succeeded(reply) && !field(reply, QLatin1String("nfts")).toArray().isEmpty();
}

QCoro::Task<void> GlobalAPIActions::preloadUserWalletTransactions()
{
    if (!hasWallet())
        co_return;
    const QJsonValue accountId = field(AppState::instance().userWallet(), QLatin1String("hedera_account_id"));
    const QJsonValue reply = co_await APIService::postRequest(WalletEndpoints::getWalletTransactions(), true,
                                                              walletTransactionsPage(accountId));
    if (succeeded(reply))
        co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(reply, kWalletTransactionsCacheKey);
}

QCoro::Task<void> GlobalAPIActions::preloadUserWalletNFTDetails()
{
    if (!hasWallet())
        co_return;
    const QJsonValue accountId = field(AppState::instance().userWallet(), QLatin1String("hedera_account_id"));
    const QJsonValue reply = co_await nftDetailsPage(accountId, AppState::instance().defaultListingsCount());
    if (succeeded(reply))
        AppState::instance().setPreloadedUserWalletNFTDetails(reply);
}

QJsonValue GlobalAPIActions::vidovor7Flag(const QJsonValue &entityJson, const QJsonValue &entityParentJSON)
{
    if (field(entityParentJSON, QLatin1String("vidovor7")) == QJsonValue(true))
        return true;
    if (hasKey(entityJson, QLatin1String("vidovor7")))
        return field(entityJson, QLatin1String("vidovor7"));
    return false;
}

QJsonValue GlobalAPIActions::releaseIdOf(const QJsonValue &entityJson, const QJsonValue &entityParentJSON)
{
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
    ApiMap fields{
        {QStringLiteral("id"), ApiValue(id)},
        {QStringLiteral("target"), target},
        {QStringLiteral("unfan"), unfan ? QStringLiteral("t") : QStringLiteral("f")},
        {QStringLiteral("vidovor7"), ApiValue(vidovor7Flag(entityJson, entityParentJSON))},
    };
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
    co_await playQueueRequest(context, PlaylistEndpoints::addItemToPlayQueue(), std::move(fields),
                              QStringLiteral("Added to play queue"));
}

QCoro::Task<void> GlobalAPIActions::removeSongsFromPlayQueue(QPointer<QObject> context, QJsonArray songIds)
{
    ApiMap fields{{QStringLiteral("songids"), ApiValue(songIds)}};
    co_await playQueueRequest(context, PlaylistEndpoints::removeSongsFromPlayQueue(), std::move(fields),
                              QStringLiteral("Removed from play queue"));
}

QCoro::Task<void> GlobalAPIActions::removeOneSongFromPlayQueue(QPointer<QObject> context, QJsonValue songId)
{
    ApiMap fields{{QStringLiteral("songid"), ApiValue(songId)}};
    co_await playQueueRequest(context, PlaylistEndpoints::removeSongFromPlayQueue(), std::move(fields),
                              QStringLiteral("Removed from play queue"));
}

QCoro::Task<void> GlobalAPIActions::saveItemToPlaylist(QPointer<QObject> context, QJsonValue id, QString type,
                                                       QString existingPlaylistName, bool isFromOwnExistingPlaylist,
                                                       bool manipulateMobileBottomPlayerDisplay,
                                                       bool useCurrentPageBuildContext)
{
    const QPointer<QObject> picked = pickContext(context, useCurrentPageBuildContext);
    if (!picked)
        co_return;
    const auto &sheetFor = GlobalAPIActionHooks::instance().saveToPlaylistOptionsDropupWidget;
    if (!sheetFor)
        co_return;
    const std::optional<DropupWidget> sheet =
        sheetFor(SaveToPlaylistRequest{id, type, isFromOwnExistingPlaylist, existingPlaylistName});
    if (!sheet)
        co_return;
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = manipulateMobileBottomPlayerDisplay;
    co_await DropupUtils::showDropup(*sheet, picked, 0.8 * AppState::instance().windowSize().height(), options);
}

QCoro::Task<void> GlobalAPIActions::getAppSettings()
{
    const QJsonValue reply = co_await APIService::getRequest(AuthEndpoints::getMobileAppSettings());
    if (!hasKey(reply, QLatin1String("firebase_app_check_enabled")) || isErrorReply(reply))
        co_return;
    AppState &state = AppState::instance();
    state.setFirebaseAppCheckEnabled(field(reply, QLatin1String("firebase_app_check_enabled")).toBool());
    // The app-check token is never issued on the desktop, so nothing asks for one.
    state.setRecaptchaSiteKey(field(reply, QLatin1String("recaptcha_site_key")).toString());
    state.setRecaptchaEnabled(field(reply, QLatin1String("recaptcha_enabled")).toBool());
}
