/*
 * Checks an incoming link once, counts it as waiting, then tries it after a frame and again on a
 * timer until it is routed or dropped. The branch that ends a link's wait also takes it off the
 * count. The timings are process-wide and read afresh on each try.
 */
#include "common/utils/deep_linking/app_link_handler.h"

#include "common/notifiers/app_state.h"
#include "common/platform/native_plugins.h"
#include "common/utils/deep_linking/deep_linking_utils.h"
#include "ff/frame_scheduler.h"

#include <QTimer>

namespace {
int g_retryIntervalMs = 500;
int g_maxWaitMs = 120000;
} // namespace

int AppLinkTimings::retryIntervalMs() { return g_retryIntervalMs; }
// At least 1 ms, since the waited time is counted in intervals and would never pass the bound with
// 0.
void AppLinkTimings::setRetryIntervalMs(int ms) { g_retryIntervalMs = qMax(1, ms); }
int AppLinkTimings::maxWaitMs() { return g_maxWaitMs; }
void AppLinkTimings::setMaxWaitMs(int ms) { g_maxWaitMs = qMax(0, ms); }

AppLinkHandler::AppLinkHandler(QObject *parent) : QObject(parent) {}

void AppLinkHandler::listenTo(AppLinksPlugin *plugin)
{
    // Also keeps a plugin that is given twice from delivering its links twice.
    if (m_plugin)
        disconnect(m_plugin, nullptr, this, nullptr);
    m_plugin = plugin;
    if (!plugin)
        return;
    connect(plugin, &AppLinksPlugin::linkReceived, this, &AppLinkHandler::processAppLink);
    // The link this instance was started with opens like a handed-over one, once.
    if (!m_initialLinkTaken) {
        m_initialLinkTaken = true;
        const QString initial = plugin->initialLink();
        if (!initial.trimmed().isEmpty())
            processAppLink(initial);
    }
}

void AppLinkHandler::processAppLink(const QString &link)
{
    if (!DeepLinkingUtils::parsePlatformAddress(link)) {
        Q_EMIT linkDropped(link);
        return;
    }
    ++m_waiting;
    tryRoute(link, 0);
}

void AppLinkHandler::tryRoute(const QString &link, int attempt)
{
    FrameScheduler::afterFrame([this, link, attempt] {
        if (AppState::instance().splashScreenLoadCompleted()) {
            --m_waiting;
            Q_EMIT linkRouted(link);
            // The task is not awaited, so linkRouted does not tell whether a page opened.
            DeepLinkingUtils::navigateToAppPageBasedOnWebUrl(link);
            return;
        }
        // The splash screen loads the platform's settings without a time-out;
        // a link must not wait for ever behind it.
        const qint64 waited = qint64(attempt + 1) * AppLinkTimings::retryIntervalMs();
        // With the defaults, try 240 counts 120000 ms and still waits; try 241 counts 120500 and
        // drops the link.
        if (waited > AppLinkTimings::maxWaitMs()) {
            --m_waiting;
            Q_EMIT linkDropped(link);
            return;
        }
        QTimer::singleShot(AppLinkTimings::retryIntervalMs(), this, [this, link, attempt] { tryRoute(link, attempt + 1); });
    }, this);
}
