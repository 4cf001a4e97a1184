#pragma once
// The application's own state: the connection and its checker, the start-up
// (splash, patch version, app check), the platform's collectible constants,
// the router's location and shell branches, and the flags of a sheet shown
// or a playability check running. The session, the wallet, the window and
// the filters have singletons of their own (SessionState, WalletState,
// WindowMetrics, FiltersState). One instance per process, never freed;
// nothing here is persisted.
//
// Each property has its own signal, sent only when the value changed: at
// once, or after the current frame (the value is stored at once; only the
// notice waits), as each setter says.

#include "common/models/collectible_constants.h"
#include "common/services/connectivity_probe.h"
#include "ff/nav/navigation_shell_pages.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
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
    Q_PROPERTY(bool songPlayabilityCheckInProgress READ songPlayabilityCheckInProgress)
    Q_PROPERTY(bool showingMobileDropup READ showingMobileDropup NOTIFY showingMobileDropupChanged)
    // The collectible constants; all fields empty until loaded.
    Q_PROPERTY(CollectibleConstants nftConstants READ nftConstantsValue NOTIFY nftConstantsChanged)
    Q_PROPERTY(QString currentRouterLocation READ currentRouterLocation NOTIFY currentRouterLocationChanged)

public:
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
    bool songPlayabilityCheckInProgress() const { return m_songPlayabilityCheckInProgress; }
    bool showingMobileDropup() const { return m_showingMobileDropup; }
    // None until the platform's reply was read.
    const std::optional<CollectibleConstants> &nftConstants() const { return m_nftConstants; }
    CollectibleConstants nftConstantsValue() const { return m_nftConstants.value_or(CollectibleConstants{}); }
    int shellPageIndex(NavigationShellPages page) const { return m_shellPageIndex.value(page, -1); }
    QMap<NavigationShellPages, int> shellPageIndexTable() const { return m_shellPageIndex; }
    QString currentRouterLocation() const { return m_currentRouterLocation; }

    // --- notify at once ---
    Q_INVOKABLE void setShowingMobileDropup(bool value);
    void setNFTConstants(const std::optional<CollectibleConstants> &value);
    Q_INVOKABLE void setFirebaseAppCheckEnabled(bool value);
    Q_INVOKABLE void setSplashScreenLoadCompleted();
    Q_INVOKABLE void setCurrentRouterLocation(const QString &value);

    // --- notify after the current frame ---
    Q_INVOKABLE void setDeviceHasInternetConnection(bool value);
    void setCurrentPatchVersion(std::optional<int> value);
    Q_INVOKABLE void setConnectionCheckerInstance(ConnectivityProbe *checker);

    // --- written directly, without a notice ---
    void setSongPlayabilityCheckInProgress(bool value) { m_songPlayabilityCheckInProgress = value; }

    // Switches the application router's shell to branch `index`; the branch
    // already shown goes back to its first page. Before the shell has been
    // built, or without a router, it does nothing (AppRouter::navigateToShelledPage).
    Q_INVOKABLE void navigateToShelledPage(int index);

Q_SIGNALS:
    void connectionCheckerChanged();
    void splashScreenLoadCompletedChanged();
    void deviceHasInternetConnectionChanged();
    void firebaseAppCheckEnabledChanged();
    void currentPatchVersionChanged();
    void showingMobileDropupChanged();
    void nftConstantsChanged();
    void currentRouterLocationChanged();

private:
    AppState();
    using Signal = void (AppState::*)();
    void announceAfterFrame(Signal signal);

    QPointer<ConnectivityProbe> m_connectionChecker;
    bool m_splashScreenLoadCompleted = false;
    bool m_deviceHasInternetConnection = true;
    bool m_firebaseAppCheckEnabled = false;
    std::optional<int> m_currentPatchVersion;
    bool m_songPlayabilityCheckInProgress = false;
    bool m_showingMobileDropup = false;
    std::optional<CollectibleConstants> m_nftConstants;
    QMap<NavigationShellPages, int> m_shellPageIndex;
    QString m_currentRouterLocation{QStringLiteral("")};
    QList<Signal> m_pendingNotices;
};
