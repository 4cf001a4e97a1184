/*
 * Sends HEAD requests to the probe address and reports changes in the outcome through
 * statusChanged(). The timer, the system's change signal and start() itself each launch
 * watchProbe(), which awaits hasInternetAccess() and compares the answer with m_lastStatus.
 * m_probeRunning keeps the watch to one probe at a time; direct calls of hasInternetAccess() are
 * not held back by it.
 */
#include "main/internet_connection_checker.h"

#include "common/firebase/firebase_utils.h"
#include "common/platform/native_plugins.h"
#include "common/services/api_service.h"
#include "common/services/platform_config.h"
#include "common/services/reply_end.h"
#include "common/utils/utils_app.h"
#include "main/app_timings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

InternetConnectionChecker::InternetConnectionChecker(QObject *parent)
    : ConnectivityProbe(parent), m_probeUrl(defaultProbeUrl())
{
    m_timer.setInterval(OndrixAppTimings::connectivityCheckIntervalMs());
    connect(&m_timer, &QTimer::timeout, this, [this] { FirebaseUtils::runDetached(watchProbe(), "connectivity probe"); });
}

QString InternetConnectionChecker::publicProbeSite()
{
    return QStringLiteral("https://www.google.com/");
}

QUrl InternetConnectionChecker::defaultProbeUrl()
{
    return QUrl(PlatformConfig::setting("CONNECTIVITY_PROBE_URL", publicProbeSite()));
}

QCoro::Task<bool> InternetConnectionChecker::hasInternetAccess()
{
    if (!m_probeUrl.isValid() || !(m_probeUrl.scheme() == QLatin1String("https")
                                   || m_probeUrl.scheme() == QLatin1String("http")))
        co_return false;
    QNetworkRequest request(m_probeUrl);
    // A probe that runs into this limit ends with a network error and so counts as unreachable
    // below.
    request.setTransferTimeout(OndrixAppTimings::connectivityProbeTimeoutMs());
    // A cached answer says nothing about the network now.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = APIService::sendOnce(request, "HEAD");
    co_await ReplyEnd(reply);
    // Only the site's own 200 proves the way out: a portal or a proxy answers
    // with pages of its own.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The comparison is exact: a 204 gives false although the request itself succeeded.
    const bool reachable = reply->error() == QNetworkReply::NoError && status.isValid() && status.toInt() == 200;
    reply->deleteLater();
    co_return reachable;
}

void InternetConnectionChecker::start(ConnectivityPlugin *systemChanges)
{
    // The former source is let go first, so calling start() again does not connect the same signal
    // twice.
    if (m_systemChanges)
        disconnect(m_systemChanges, nullptr, this, nullptr);
    m_systemChanges = systemChanges;
    if (systemChanges) {
        connect(systemChanges, &ConnectivityPlugin::connectivityChanged, this,
                [this] { FirebaseUtils::runDetached(watchProbe(), "connectivity probe"); });
    }
    // Read again here, since the interval may have changed after the constructor ran.
    m_timer.setInterval(OndrixAppTimings::connectivityCheckIntervalMs());
    m_timer.start();
    Q_EMIT watchingChanged();
    FirebaseUtils::runDetached(watchProbe(), "connectivity probe");
}

void InternetConnectionChecker::stop()
{
    if (m_systemChanges)
        disconnect(m_systemChanges, nullptr, this, nullptr);
    m_systemChanges = nullptr;
    m_timer.stop();
    Q_EMIT watchingChanged();
}

QCoro::Task<void> InternetConnectionChecker::watchProbe()
{
    if (m_probeRunning)
        co_return;
    m_probeRunning = true;
    // The checker may be destroyed while the probe is awaited; after that no member may be
    // touched.
    QPointer<InternetConnectionChecker> self(this);
    const bool reachable = co_await hasInternetAccess();
    if (!self)
        co_return;
    // Cleared before the isWatching() test, so a probe that outlives stop() does not block those
    // of the next start().
    m_probeRunning = false;
    if (!isWatching())
        co_return;
    // An empty m_lastStatus equals neither true nor false, so the first finished probe is
    // reported. stop() leaves the value alone, so a restart with an unchanged status stays silent.
    if (m_lastStatus == reachable)
        co_return;
    m_lastStatus = reachable;
    Q_EMIT statusChanged(reachable);
}

QCoro::Task<bool> InternetConnectionChecker::isDeviceConnectedToInternet()
{
    co_return co_await Utils::isDeviceConnectedToInternet();
}
