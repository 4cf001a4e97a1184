#include "common/notifiers/app_state.h"

#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "ff/window_metrics.h"

#include <QJSEngine>
#include <QMetaEnum>
#include <QMetaObject>

AppState &AppState::instance()
{
    // Lives until the process ends, like every process-wide notifier.
    static AppState *s = new AppState;
    return *s;
}

AppState *AppState::create(QQmlEngine *, QJSEngine *)
{
    // One instance for every engine of the process; no engine may delete it.
    AppState *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}


AppState::AppState()
{
    for (NavigationShellPages page : kAllNavigationShellPages)
        m_shellPageIndex.insert(page, int(page));
}

void AppState::notifyNow(Signal fieldSignal)
{
    if (fieldSignal)
        Q_EMIT(this->*fieldSignal)();
    Q_EMIT notified();
}

void AppState::notifyAfterFrame(Signal fieldSignal)
{
    // One notice per call, even when several land in the same frame.
    FrameScheduler::afterFrame([this, fieldSignal] { notifyNow(fieldSignal); }, this);
}

QVariant AppState::currentPatchVersionValue() const
{
    return m_currentPatchVersion ? QVariant(*m_currentPatchVersion) : QVariant();
}

QVariantMap AppState::shellPageIndexMap() const
{
    const QMetaEnum e = QMetaEnum::fromType<NavigationShellPages>();
    QVariantMap map;
    for (auto it = m_shellPageIndex.cbegin(); it != m_shellPageIndex.cend(); ++it)
        map.insert(QString::fromLatin1(e.valueToKey(int(it.key()))), it.value());
    return map;
}

// --- at once ---

void AppState::setUserProfile(const QJsonValue &value)
{
    m_userProfile = value;
    notifyNow(&AppState::userProfileChanged);
}

void AppState::setUserProfilePhotoUrl(const QString &value)
{
    m_userProfilePhotoUrl = value;
    notifyNow(&AppState::userProfilePhotoUrlChanged);
}

void AppState::setUserProfileAccounts(const QJsonValue &value)
{
    m_userProfileAccounts = value;
    notifyNow(&AppState::userProfileAccountsChanged);
}

void AppState::setUserWallet(const QJsonValue &value)
{
    m_userWallet = value;
    notifyNow(&AppState::userWalletChanged);
}

void AppState::setPreloadedUserWalletNFTDetails(const QJsonValue &value)
{
    m_preloadedUserWalletNFTDetails = value;
    notifyNow(&AppState::preloadedUserWalletNFTDetailsChanged);
}

void AppState::setUserSettings(const QJsonValue &value)
{
    m_userSettings = value;
    notifyNow(&AppState::userSettingsChanged);
}

void AppState::setUserKYCData(const QJsonValue &value)
{
    m_userKYCData = value;
    notifyNow(&AppState::userKYCDataChanged);
}

void AppState::setExistingUserPlaylists(const QStringList &value)
{
    m_existingUserPlaylists = value;
    notifyNow(&AppState::existingUserPlaylistsChanged);
}

void AppState::setUserDesktopAppPageTourViewsModel(const QJsonValue &value)
{
    m_userDesktopAppPageTourViewsModel = value;
    notifyNow(&AppState::userDesktopAppPageTourViewsModelChanged);
}

void AppState::setUserHasUsedDesktopApp()
{
    m_userHasUsedDesktopApp = true;
    notifyNow(&AppState::userHasUsedDesktopAppChanged);
}

void AppState::setPLIMBalance(const QJsonValue &value)
{
    m_plimBalance = value;
    notifyNow(&AppState::plimBalanceChanged);
}

void AppState::setUnpaidPLIMAmount(const QJsonValue &value)
{
    m_unpaidTokens = value;
    notifyNow(&AppState::unpaidTokensChanged);
}

void AppState::setPlimPrice(const QJsonValue &value)
{
    m_plimPrice = value;
    notifyNow(&AppState::plimPriceChanged);
}

void AppState::setHbarPrice(const QJsonValue &value)
{
    m_hbarPrice = value;
    notifyNow(&AppState::hbarPriceChanged);
}

void AppState::setPlimPerMinuteRate(const QJsonValue &value)
{
    m_plimPerMinuteRate = value;
    notifyNow(&AppState::plimPerMinuteRateChanged);
}

void AppState::setSaucerSwapTokens(const QJsonValue &value)
{
    m_saucerSwapTokens = value;
    notifyNow(&AppState::saucerSwapTokensChanged);
}

void AppState::setShowMobileBottomNavigationBar(bool value)
{
    m_showMobileBottomNavigationBar = value;
    notifyNow(&AppState::showMobileBottomNavigationBarChanged);
}

void AppState::setShowingMobileDropup(bool value)
{
    m_showingMobileDropup = value;
    notifyNow(&AppState::showingMobileDropupChanged);
}

void AppState::setOpenFiltersDropupOnDiscoverOpen(bool value)
{
    m_openFiltersDropupOnDiscoverOpen = value;
    notifyNow(&AppState::openFiltersDropupOnDiscoverOpenChanged);
}

void AppState::setMapPageFiltersModel(const QVariant &value)
{
    m_mapPageFiltersModel = value;
    notifyNow(&AppState::mapPageFiltersModelChanged);
}

void AppState::setDiscoverSubNounsList(const QJsonArray &value)
{
    m_discoverSubNounsList = value;
    notifyNow(&AppState::discoverSubNounsListChanged);
}

void AppState::setNFTConstants(const QJsonValue &value)
{
    m_nftConstants = value;
    notifyNow(&AppState::nftConstantsChanged);
}

void AppState::setDefaultListingsCount(qint64 value)
{
    m_defaultListingsCount = value;
    notifyNow(&AppState::defaultListingsCountChanged);
}

void AppState::setFirebaseAppCheckEnabled(bool value)
{
    m_firebaseAppCheckEnabled = value;
    notifyNow(&AppState::firebaseAppCheckEnabledChanged);
}

void AppState::setSplashScreenLoadCompleted()
{
    m_splashScreenLoadCompleted = true;
    notifyNow(&AppState::splashScreenLoadCompletedChanged);
}

void AppState::setRecaptchaSiteKey(const QString &)
{
    notifyNow(nullptr);
}

void AppState::setRecaptchaEnabled(bool)
{
    notifyNow(nullptr);
}

// --- only on a change ---

namespace {
// Plain equality: a NaN on either side never equals, so it counts as a change.
bool sameDouble(double a, double b) { return a == b; }
} // namespace

void AppState::setPageContainerWidth(double value)
{
    if (sameDouble(m_pageContainerWidth, value))
        return;
    m_pageContainerWidth = value;
    notifyNow(&AppState::pageContainerWidthChanged);
}

void AppState::setPageContainerHeight(double value)
{
    if (sameDouble(m_pageContainerHeight, value))
        return;
    m_pageContainerHeight = value;
    notifyNow(&AppState::pageContainerHeightChanged);
}

void AppState::setDesktopBottomPlayerHeight(double value)
{
    if (sameDouble(m_desktopBottomPlayerHeight, value))
        return;
    m_desktopBottomPlayerHeight = value;
    notifyNow(&AppState::desktopBottomPlayerHeightChanged);
}

void AppState::setCurrentRouterLocation(const QString &value)
{
    if (m_currentRouterLocation == value)
        return;
    m_currentRouterLocation = value;
    notifyNow(&AppState::currentRouterLocationChanged);
}

void AppState::setGlobalDiscoverFiltersModel(const QVariant &value, bool shouldNotifyListeners)
{
    m_globalDiscoverFiltersModel = value;
    if (shouldNotifyListeners)
        notifyNow(&AppState::globalDiscoverFiltersModelChanged);
}

// --- after the current frame ---

void AppState::setWindowSize(const QSizeF &value)
{
    m_windowSize = value;
    // The kit reads the window's size from its own copy, at once.
    WindowMetrics::setWindowSize(value);
    notifyAfterFrame(&AppState::windowSizeChanged);
}

void AppState::setDeviceOrientation(AppState::DeviceOrientation value)
{
    m_deviceOrientation = value;
    notifyAfterFrame(&AppState::deviceOrientationChanged);
}

void AppState::setDeviceHasInternetConnection(bool value)
{
    m_deviceHasInternetConnection = value;
    notifyAfterFrame(&AppState::deviceHasInternetConnectionChanged);
}

void AppState::setCurrentPatchVersion(std::optional<int> value)
{
    m_currentPatchVersion = value;
    notifyAfterFrame(&AppState::currentPatchVersionChanged);
}

void AppState::setConnectionCheckerInstance(ConnectivityProbe *checker)
{
    m_connectionChecker = checker;
    notifyAfterFrame(&AppState::connectionCheckerChanged);
}

bool AppState::setMyAcceptedCollaborationsFromSongMetadata(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    m_myAcceptedCollaborations = value.toArray();
    notifyAfterFrame(&AppState::myAcceptedCollaborationsChanged);
    return true;
}

bool AppState::setMyPendingCollaborationsFromSongMetadata(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    m_myPendingCollaborations = value.toArray();
    notifyAfterFrame(&AppState::myPendingCollaborationsChanged);
    return true;
}

void AppState::setUserIsLoggingOut(bool)
{
    notifyAfterFrame(nullptr);
}

void AppState::navigateToShelledPage(int index)
{
    if (AppRouter *router = AppRouter::current())
        router->navigateToShelledPage(index);
}

void AppState::resetUserDerivedState()
{
    setUserProfile(QJsonValue::Null);
    setUserProfileAccounts(QJsonValue::Null);
    setUserProfilePhotoUrl(QString());
    setUserWallet(QJsonValue::Null);
    setPreloadedUserWalletNFTDetails(QJsonValue::Null);
    setUserSettings(QJsonValue::Null);
    setUserKYCData(QJsonValue::Null);
    setPLIMBalance(QJsonValue::Null);
    m_songPlayabilityCheckInProgress = false;
    setUnpaidPLIMAmount(QJsonValue::Null);
    // Also the user's own lists and flags: kept, they would show (and the tour
    // record would even be saved) as the next user's.
    setExistingUserPlaylists({});
    setUserDesktopAppPageTourViewsModel(QJsonValue::Null);
    if (m_userHasUsedDesktopApp) {
        m_userHasUsedDesktopApp = false;
        notifyNow(&AppState::userHasUsedDesktopAppChanged);
    }
    setMyAcceptedCollaborationsFromSongMetadata(QJsonArray());
    setMyPendingCollaborationsFromSongMetadata(QJsonArray());
}
