#pragma once
// Session and interface state shared by every screen. One instance per process,
// created on first use and never freed. Nothing here is persisted, and no view
// item is kept here: the router is AppRouter::current(), the views that are up
// and the page on screen are known to Navigation.
//
// Notices: every change notice emits the field's own signal and `notified()`.
// Setters notify at once, only on a change, or after the current frame (the
// value is stored at once; only the notice waits), as each setter says.

#include "common/services/connectivity_probe.h"
#include "ff/nav/navigation_shell_pages.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>


class QQmlEngine;
class QJSEngine;

class AppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QObject *connectionChecker READ connectionChecker NOTIFY connectionCheckerChanged)
    Q_PROPERTY(bool splashScreenLoadCompleted READ splashScreenLoadCompleted NOTIFY splashScreenLoadCompletedChanged)
    Q_PROPERTY(bool deviceHasInternetConnection READ deviceHasInternetConnection NOTIFY deviceHasInternetConnectionChanged)
    Q_PROPERTY(bool firebaseAppCheckEnabled READ firebaseAppCheckEnabled NOTIFY firebaseAppCheckEnabledChanged)
    Q_PROPERTY(QVariant currentPatchVersion READ currentPatchVersionValue NOTIFY currentPatchVersionChanged)
    Q_PROPERTY(bool showMobileBottomNavigationBar READ showMobileBottomNavigationBar NOTIFY showMobileBottomNavigationBarChanged)
    Q_PROPERTY(QSizeF windowSize READ windowSize NOTIFY windowSizeChanged)
    Q_PROPERTY(DeviceOrientation deviceOrientation READ deviceOrientation NOTIFY deviceOrientationChanged)
    Q_PROPERTY(DeviceType deviceType READ deviceType)
    Q_PROPERTY(double pageContainerWidth READ pageContainerWidth NOTIFY pageContainerWidthChanged)
    Q_PROPERTY(double pageContainerHeight READ pageContainerHeight NOTIFY pageContainerHeightChanged)
    Q_PROPERTY(double desktopBottomPlayerHeight READ desktopBottomPlayerHeight NOTIFY desktopBottomPlayerHeightChanged)
    Q_PROPERTY(qint64 defaultListingsCount READ defaultListingsCount NOTIFY defaultListingsCountChanged)
    Q_PROPERTY(QJsonValue userProfile READ userProfile NOTIFY userProfileChanged)
    Q_PROPERTY(QString userProfilePhotoUrl READ userProfilePhotoUrl NOTIFY userProfilePhotoUrlChanged)
    Q_PROPERTY(QJsonValue userProfileAccounts READ userProfileAccounts NOTIFY userProfileAccountsChanged)
    Q_PROPERTY(QJsonValue userWallet READ userWallet NOTIFY userWalletChanged)
    Q_PROPERTY(QJsonValue preloadedUserWalletNFTDetails READ preloadedUserWalletNFTDetails NOTIFY preloadedUserWalletNFTDetailsChanged)
    Q_PROPERTY(QJsonValue userSettings READ userSettings NOTIFY userSettingsChanged)
    Q_PROPERTY(QJsonValue userKYCData READ userKYCData NOTIFY userKYCDataChanged)
    Q_PROPERTY(QStringList existingUserPlaylists READ existingUserPlaylists NOTIFY existingUserPlaylistsChanged)
    Q_PROPERTY(QJsonValue userDesktopAppPageTourViewsModel READ userDesktopAppPageTourViewsModel NOTIFY userDesktopAppPageTourViewsModelChanged)
    Q_PROPERTY(bool userHasUsedDesktopApp READ userHasUsedDesktopApp NOTIFY userHasUsedDesktopAppChanged)
    Q_PROPERTY(QJsonValue plimBalance READ plimBalance NOTIFY plimBalanceChanged)
    Q_PROPERTY(QJsonValue unpaidTokens READ unpaidTokens NOTIFY unpaidTokensChanged)
    Q_PROPERTY(QJsonValue plimPrice READ plimPrice NOTIFY plimPriceChanged)
    Q_PROPERTY(QJsonValue hbarPrice READ hbarPrice NOTIFY hbarPriceChanged)
    Q_PROPERTY(QJsonValue plimPerMinuteRate READ plimPerMinuteRate NOTIFY plimPerMinuteRateChanged)
    Q_PROPERTY(QJsonValue saucerSwapTokens READ saucerSwapTokens NOTIFY saucerSwapTokensChanged)
    Q_PROPERTY(bool songPlayabilityCheckInProgress READ songPlayabilityCheckInProgress)
    Q_PROPERTY(bool showingMobileDropup READ showingMobileDropup NOTIFY showingMobileDropupChanged)
    Q_PROPERTY(bool openFiltersDropupOnDiscoverOpen READ openFiltersDropupOnDiscoverOpen NOTIFY openFiltersDropupOnDiscoverOpenChanged)
    Q_PROPERTY(QVariant globalDiscoverFiltersModel READ globalDiscoverFiltersModel NOTIFY globalDiscoverFiltersModelChanged)
    Q_PROPERTY(QVariant mapPageFiltersModel READ mapPageFiltersModel NOTIFY mapPageFiltersModelChanged)
    Q_PROPERTY(QJsonArray discoverSubNounsList READ discoverSubNounsList NOTIFY discoverSubNounsListChanged)
    Q_PROPERTY(QJsonValue nftConstants READ nftConstants NOTIFY nftConstantsChanged)
    Q_PROPERTY(QJsonArray myAcceptedCollaborations READ myAcceptedCollaborations NOTIFY myAcceptedCollaborationsChanged)
    Q_PROPERTY(QJsonArray myPendingCollaborations READ myPendingCollaborations NOTIFY myPendingCollaborationsChanged)
    Q_PROPERTY(QVariantMap shellPageIndex READ shellPageIndexMap CONSTANT)
    Q_PROPERTY(QString currentRouterLocation READ currentRouterLocation NOTIFY currentRouterLocationChanged)

public:
    enum class DeviceOrientation { Unset, Portrait, Landscape };
    Q_ENUM(DeviceOrientation)
    enum class DeviceType { Unset, Mobile, Tablet, Desktop };
    Q_ENUM(DeviceType)

    static AppState &instance();
    static AppState *create(QQmlEngine *, QJSEngine *);

    // --- readers ---
    QObject *connectionChecker() const { return m_connectionChecker; }
    // The same checker, as the probe the lower layers ask.
    ConnectivityProbe *connectivityProbe() const { return m_connectionChecker; }
    bool splashScreenLoadCompleted() const { return m_splashScreenLoadCompleted; }
    bool deviceHasInternetConnection() const { return m_deviceHasInternetConnection; }
    bool firebaseAppCheckEnabled() const { return m_firebaseAppCheckEnabled; }
    std::optional<int> currentPatchVersion() const { return m_currentPatchVersion; }
    QVariant currentPatchVersionValue() const;
    bool showMobileBottomNavigationBar() const { return m_showMobileBottomNavigationBar; }
    QSizeF windowSize() const { return m_windowSize; }
    DeviceOrientation deviceOrientation() const { return m_deviceOrientation; }
    DeviceType deviceType() const { return m_deviceType; }
    double pageContainerWidth() const { return m_pageContainerWidth; }
    double pageContainerHeight() const { return m_pageContainerHeight; }
    double desktopBottomPlayerHeight() const { return m_desktopBottomPlayerHeight; }
    qint64 defaultListingsCount() const { return m_defaultListingsCount; }
    QJsonValue userProfile() const { return m_userProfile; }
    QString userProfilePhotoUrl() const { return m_userProfilePhotoUrl; }
    QJsonValue userProfileAccounts() const { return m_userProfileAccounts; }
    QJsonValue userWallet() const { return m_userWallet; }
    QJsonValue preloadedUserWalletNFTDetails() const { return m_preloadedUserWalletNFTDetails; }
    QJsonValue userSettings() const { return m_userSettings; }
    QJsonValue userKYCData() const { return m_userKYCData; }
    QStringList existingUserPlaylists() const { return m_existingUserPlaylists; }
    QJsonValue userDesktopAppPageTourViewsModel() const { return m_userDesktopAppPageTourViewsModel; }
    bool userHasUsedDesktopApp() const { return m_userHasUsedDesktopApp; }
    QJsonValue plimBalance() const { return m_plimBalance; }
    QJsonValue unpaidTokens() const { return m_unpaidTokens; }
    QJsonValue plimPrice() const { return m_plimPrice; }
    QJsonValue hbarPrice() const { return m_hbarPrice; }
    QJsonValue plimPerMinuteRate() const { return m_plimPerMinuteRate; }
    QJsonValue saucerSwapTokens() const { return m_saucerSwapTokens; }
    bool songPlayabilityCheckInProgress() const { return m_songPlayabilityCheckInProgress; }
    bool showingMobileDropup() const { return m_showingMobileDropup; }
    bool openFiltersDropupOnDiscoverOpen() const { return m_openFiltersDropupOnDiscoverOpen; }
    QVariant globalDiscoverFiltersModel() const { return m_globalDiscoverFiltersModel; }
    QVariant mapPageFiltersModel() const { return m_mapPageFiltersModel; }
    QJsonArray discoverSubNounsList() const { return m_discoverSubNounsList; }
    QJsonValue nftConstants() const { return m_nftConstants; }
    QJsonArray myAcceptedCollaborations() const { return m_myAcceptedCollaborations; }
    QJsonArray myPendingCollaborations() const { return m_myPendingCollaborations; }
    int shellPageIndex(NavigationShellPages page) const { return m_shellPageIndex.value(page, -1); }
    QMap<NavigationShellPages, int> shellPageIndexTable() const { return m_shellPageIndex; }
    QVariantMap shellPageIndexMap() const;
    QString currentRouterLocation() const { return m_currentRouterLocation; }

    // Convenience: the profile as an object (empty when none or not an object).
    QJsonObject userProfileObject() const { return m_userProfile.toObject(); }

    // --- notify at once ---
    Q_INVOKABLE void setUserProfile(const QJsonValue &value);
    Q_INVOKABLE void setUserProfilePhotoUrl(const QString &value);
    Q_INVOKABLE void setUserProfileAccounts(const QJsonValue &value);
    Q_INVOKABLE void setUserWallet(const QJsonValue &value);
    Q_INVOKABLE void setPreloadedUserWalletNFTDetails(const QJsonValue &value);
    Q_INVOKABLE void setUserSettings(const QJsonValue &value);
    Q_INVOKABLE void setUserKYCData(const QJsonValue &value);
    Q_INVOKABLE void setExistingUserPlaylists(const QStringList &value);
    Q_INVOKABLE void setUserDesktopAppPageTourViewsModel(const QJsonValue &value);
    Q_INVOKABLE void setUserHasUsedDesktopApp();
    Q_INVOKABLE void setPLIMBalance(const QJsonValue &value);
    Q_INVOKABLE void setUnpaidPLIMAmount(const QJsonValue &value);
    Q_INVOKABLE void setPlimPrice(const QJsonValue &value);
    Q_INVOKABLE void setHbarPrice(const QJsonValue &value);
    Q_INVOKABLE void setPlimPerMinuteRate(const QJsonValue &value);
    Q_INVOKABLE void setSaucerSwapTokens(const QJsonValue &value);
    Q_INVOKABLE void setShowMobileBottomNavigationBar(bool value);
    Q_INVOKABLE void setShowingMobileDropup(bool value);
    Q_INVOKABLE void setOpenFiltersDropupOnDiscoverOpen(bool value);
    Q_INVOKABLE void setMapPageFiltersModel(const QVariant &value);
    Q_INVOKABLE void setDiscoverSubNounsList(const QJsonArray &value);
    Q_INVOKABLE void setNFTConstants(const QJsonValue &value);
    Q_INVOKABLE void setDefaultListingsCount(qint64 value);
    Q_INVOKABLE void setFirebaseAppCheckEnabled(bool value);
    Q_INVOKABLE void setSplashScreenLoadCompleted();
    // The platform's reCAPTCHA settings: nothing in this client keeps or reads them.
    Q_INVOKABLE void setRecaptchaSiteKey(const QString &siteKey);
    Q_INVOKABLE void setRecaptchaEnabled(bool enabled);

    // --- notify at once, only when the value changed (a NaN always counts as a change) ---
    Q_INVOKABLE void setPageContainerWidth(double value);
    Q_INVOKABLE void setPageContainerHeight(double value);
    Q_INVOKABLE void setDesktopBottomPlayerHeight(double value);
    Q_INVOKABLE void setCurrentRouterLocation(const QString &value);

    // --- stores always; notifies at once unless told not to ---
    Q_INVOKABLE void setGlobalDiscoverFiltersModel(const QVariant &value, bool shouldNotifyListeners = true);

    // --- notify after the current frame ---
    Q_INVOKABLE void setWindowSize(const QSizeF &value);
    Q_INVOKABLE void setDeviceOrientation(AppState::DeviceOrientation value);
    Q_INVOKABLE void setDeviceHasInternetConnection(bool value);
    void setCurrentPatchVersion(std::optional<int> value);
    Q_INVOKABLE void setConnectionCheckerInstance(ConnectivityProbe *checker);
    // Both take only a list: anything else is refused (returns false) and not stored.
    Q_INVOKABLE bool setMyAcceptedCollaborationsFromSongMetadata(const QJsonValue &value);
    Q_INVOKABLE bool setMyPendingCollaborationsFromSongMetadata(const QJsonValue &value);
    // Keeps nothing; only defers a notice (the logout calls it at its start and end).
    Q_INVOKABLE void setUserIsLoggingOut(bool loggingOut);

    // --- written directly, without a notice ---
    void setDeviceOrientationWithoutNotice(DeviceOrientation value) { m_deviceOrientation = value; }
    void setDeviceType(DeviceType value) { m_deviceType = value; }
    void setSongPlayabilityCheckInProgress(bool value) { m_songPlayabilityCheckInProgress = value; }

    // Switches the application router's shell to branch `index`; the branch
    // already shown goes back to its first page. Before the shell has been
    // built, or without a router, it does nothing (AppRouter::navigateToShelledPage).
    Q_INVOKABLE void navigateToShelledPage(int index);

    // Clears everything that belongs to the signed-in user, so that the next
    // user of this process starts clean. Each field notifies as its setter does.
    Q_INVOKABLE void resetUserDerivedState();

Q_SIGNALS:
    // Every change notice, whatever the field.
    void notified();

    void connectionCheckerChanged();
    void splashScreenLoadCompletedChanged();
    void deviceHasInternetConnectionChanged();
    void firebaseAppCheckEnabledChanged();
    void currentPatchVersionChanged();
    void showMobileBottomNavigationBarChanged();
    void windowSizeChanged();
    void deviceOrientationChanged();
    void pageContainerWidthChanged();
    void pageContainerHeightChanged();
    void desktopBottomPlayerHeightChanged();
    void defaultListingsCountChanged();
    void userProfileChanged();
    void userProfilePhotoUrlChanged();
    void userProfileAccountsChanged();
    void userWalletChanged();
    void preloadedUserWalletNFTDetailsChanged();
    void userSettingsChanged();
    void userKYCDataChanged();
    void existingUserPlaylistsChanged();
    void userDesktopAppPageTourViewsModelChanged();
    void userHasUsedDesktopAppChanged();
    void plimBalanceChanged();
    void unpaidTokensChanged();
    void plimPriceChanged();
    void hbarPriceChanged();
    void plimPerMinuteRateChanged();
    void saucerSwapTokensChanged();
    void showingMobileDropupChanged();
    void openFiltersDropupOnDiscoverOpenChanged();
    void globalDiscoverFiltersModelChanged();
    void mapPageFiltersModelChanged();
    void discoverSubNounsListChanged();
    void nftConstantsChanged();
    void myAcceptedCollaborationsChanged();
    void myPendingCollaborationsChanged();
    void currentRouterLocationChanged();

private:
    AppState();
    using Signal = void (AppState::*)();
    void notifyNow(Signal fieldSignal);
    void notifyAfterFrame(Signal fieldSignal);

    QPointer<ConnectivityProbe> m_connectionChecker;
    bool m_splashScreenLoadCompleted = false;
    bool m_deviceHasInternetConnection = true;
    bool m_firebaseAppCheckEnabled = false;
    std::optional<int> m_currentPatchVersion;
    bool m_showMobileBottomNavigationBar = true;
    QSizeF m_windowSize{0, 0};
    DeviceOrientation m_deviceOrientation = DeviceOrientation::Unset;
    DeviceType m_deviceType = DeviceType::Unset;
    double m_pageContainerWidth = 0.0;
    double m_pageContainerHeight = 0.0;
    double m_desktopBottomPlayerHeight = 0.0;
    qint64 m_defaultListingsCount = 12;
    QJsonValue m_userProfile{QJsonValue::Null};
    QString m_userProfilePhotoUrl;
    QJsonValue m_userProfileAccounts{QJsonValue::Null};
    QJsonValue m_userWallet{QJsonValue::Null};
    QJsonValue m_preloadedUserWalletNFTDetails{QJsonValue::Null};
    QJsonValue m_userSettings{QJsonValue::Null};
    QJsonValue m_userKYCData{QJsonValue::Null};
    QStringList m_existingUserPlaylists;
    QJsonValue m_userDesktopAppPageTourViewsModel{QJsonValue::Null};
    bool m_userHasUsedDesktopApp = false;
    QJsonValue m_plimBalance{QJsonValue::Null};
    QJsonValue m_unpaidTokens{QJsonValue::Null};
    QJsonValue m_plimPrice{QJsonValue::Null};
    QJsonValue m_hbarPrice{QJsonValue::Null};
    QJsonValue m_plimPerMinuteRate{QJsonValue::Null};
    QJsonValue m_saucerSwapTokens{QJsonValue::Null};
    bool m_songPlayabilityCheckInProgress = false;
    bool m_showingMobileDropup = false;
    bool m_openFiltersDropupOnDiscoverOpen = false;
    QVariant m_globalDiscoverFiltersModel;
    QVariant m_mapPageFiltersModel;
    QJsonArray m_discoverSubNounsList;
    QJsonValue m_nftConstants{QJsonValue::Null};
    QJsonArray m_myAcceptedCollaborations;
    QJsonArray m_myPendingCollaborations;
    QMap<NavigationShellPages, int> m_shellPageIndex;
    QString m_currentRouterLocation{QStringLiteral("")};
};
