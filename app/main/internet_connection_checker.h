#pragma once
// The reachability checker: one probe (an HTTP HEAD request to a well-known
// public site, reachable exactly when it answers 200: a captive portal's page
// or a proxy's 502 is no way out), repeated every check interval and whenever
// the system reports a network change. It reports a status only when it
// differs from the last one it reported.
//
// The probe address is the setting ONDRIX_CONNECTIVITY_PROBE_URL; the demo and
// the tests point it at a loopback address that answers 200.

#include "common/services/connectivity_probe.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <QCoroTask>

#include <optional>

class ConnectivityPlugin;

class InternetConnectionChecker : public ConnectivityProbe {
    Q_OBJECT
    Q_PROPERTY(bool watching READ isWatching NOTIFY watchingChanged)

public:
    // Interval and time-out from OndrixAppTimings, probe address from the setting.
    explicit InternetConnectionChecker(QObject *parent = nullptr);

    // The setting, else the public site.
    static QUrl defaultProbeUrl();
    static QString publicProbeSite();
    QUrl probeUrl() const { return m_probeUrl; }
    void setProbeUrl(const QUrl &url) { m_probeUrl = url; }

    // One probe now, whatever the watch is doing. True exactly when the
    // answer's status is 200; refused, dropped, timed out or any other
    // status is false.
    QCoro::Task<bool> hasInternetAccess() override;

    // Starts watching: a probe now, then every check interval, and on every
    // change `systemChanges` reports (when given). A probe of the watch never
    // starts while the previous one is still running.
    void start(ConnectivityPlugin *systemChanges = nullptr);
    void stop();
    bool isWatching() const { return m_timer.isActive(); }
    // A probe of the watch is running.
    bool isProbing() const { return m_probeRunning; }
    // The status reported last; none before the first report.
    std::optional<bool> lastStatus() const { return m_lastStatus; }

    // The application-wide internet check (Utils::isDeviceConnectedToInternet):
    // false at once while no checker is set in AppState; otherwise one probe
    // of that checker, whose answer is stored in AppState and returned.
    static QCoro::Task<bool> isDeviceConnectedToInternet();

Q_SIGNALS:
    void statusChanged(bool connected);
    void watchingChanged();

private:
    QCoro::Task<void> watchProbe();

    QUrl m_probeUrl;
    QTimer m_timer;
    QPointer<ConnectivityPlugin> m_systemChanges;
    bool m_probeRunning = false;
    std::optional<bool> m_lastStatus;
};
