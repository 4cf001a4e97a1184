#pragma once
// Platform requests that many screens share. Each sends one request through
// APIService and keeps what it gets in the state singletons (UserSession,
// WalletState, AppState) or in the preference cache;
// the loaders change nothing and show nothing when a request fails.
//
// Contexts are the opening view; an operation that needs one does nothing
// once no page is on screen (Navigation::currentPage) and the given context
// is gone.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

class GlobalAPIActions {
public:
    GlobalAPIActions() = delete;

    // Cache keys (preferences store).
    static const QString kPlimRateCacheKey;          // "plimRateData"
    static const QString kPlimBalanceCacheKey;       // "plimBalanceData"
    static const QString kWalletCacheKey;            // "walletPageData"
    static const QString kSaucerSwapTokensCacheKey;  // "saucerSwapTokensData"
    static const QString kWalletTransactionsCacheKey; // "walletTransactionsData"

    // PLIM, HBAR and per-minute prices, set after the current frame. From the
    // cache nothing is fetched; a fetched reply is cached.
    static QCoro::Task<void> getPLIMRate(bool getDataFromCache = false);
    // Balance and unpaid tokens. From the cache, an empty cache fetches
    // instead (applied, not cached); only the network form writes the cache.
    static QCoro::Task<void> getPLIMBalance(bool getDataFromCache = false);
    // The signed-in profile, its photo address and accounts, then the app-tour
    // record and the app-use report. From the cache: the cached profile is
    // applied at once and the network form started; an unusable cache waits
    // for the network.
    static QCoro::Task<void> getUserProfile(bool getDataFromCache = true);
    // The whole wallet reply; caches like getPLIMBalance.
    static QCoro::Task<void> getUserWallet(bool getDataFromCache = false);
    static QCoro::Task<void> getUserSettings();
    static QCoro::Task<void> getUserKYCData();
    // The exchange's token list; caches like getPLIMRate.
    static QCoro::Task<void> getSaucerSwapTokens(bool getDataFromCache = false);
    // A reply without "success" counts too; error replies never do.
    static QCoro::Task<void> getNFTConstants();
    // The names of the user's playlists; a list holding anything but texts changes nothing.
    static QCoro::Task<void> getExistingUserPlaylists();

    // "wallet_id" of a profile, or null on any failure.
    static QCoro::Task<QJsonValue> getUserWalletIdByProfileKeyword(QString profileKeyword);
    // The profile's wallet holds at least one collectible; false on any failure.
    static QCoro::Task<bool> confirmProfileUserOwnsCollectibles(QString profileKeyword);
    // The same check for a wallet id already looked up (null: false).
    static QCoro::Task<bool> confirmWalletOwnsCollectibles(QJsonValue walletId);

    // Both do nothing while WalletState holds no wallet.
    static QCoro::Task<void> preloadUserWalletTransactions();
    static QCoro::Task<void> preloadUserWalletNFTDetails();

    // The reply map as it came; the caller shows the outcome.
    static QCoro::Task<QJsonValue> likeUnlikeItem(QJsonValue id, QJsonValue entityJson, QString target,
                                                  bool unfan, QJsonValue entityParentJSON = QJsonValue());

    // A success toast and a play-queue refresh on success, the reply's message otherwise.
    static QCoro::Task<void> addItemToPlayQueue(QPointer<QObject> context, QJsonValue id,
                                                QJsonValue entityJson, QString type,
                                                QJsonValue entityParentJSON = QJsonValue());
    static QCoro::Task<void> removeSongsFromPlayQueue(QPointer<QObject> context, QJsonArray songIds);
    static QCoro::Task<void> removeOneSongFromPlayQueue(QPointer<QObject> context, QJsonValue songId);

    // Opens the save-to-playlist options sheet at 80% of the window height and
    // completes when it has closed.
    static QCoro::Task<void> saveItemToPlaylist(QPointer<QObject> context, QJsonValue id, QString type,
                                                QString existingPlaylistName = QString(),
                                                bool isFromOwnExistingPlaylist = false,
                                                bool manipulateMobileBottomPlayerDisplay = true,
                                                bool useCurrentPageBuildContext = true);

    // The platform's application settings (app check, reCAPTCHA).
    static QCoro::Task<void> getAppSettings();

    // The entity flags that likes and the play queue send: "vidovor7" is true
    // when the parent or the entity holds it true, else false (never empty).
    static QJsonValue vidovor7Flag(const QJsonValue &entityJson, const QJsonValue &entityParentJSON);
    // "release_id" for songs: the parent's when it has one, else the entity's
    // key, else absent (undefined). Only songs send it.
    static QJsonValue releaseIdOf(const QJsonValue &entityJson, const QJsonValue &entityParentJSON);
};
