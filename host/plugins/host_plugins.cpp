#include "host/plugins/host_plugins.h"

#include "common/platform/on_demand_web_view_windows.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/web_view_module.h"
#include "host/platform/url_scheme_handlers.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QNetworkInformation>
#include <QQuickWindow>
#include <QScreen>

HostAppLinksPlugin::HostAppLinksPlugin(QStringList startArguments, QObject *parent)
    : AppLinksPlugin(parent), m_startArguments(std::move(startArguments))
{
}

QString HostAppLinksPlugin::initialLink() const
{
    return m_startArguments.value(0);
}

void HostAppLinksPlugin::deliver(const QStringList &arguments)
{
    emit argumentsReceived(arguments);
    emit linkReceived(arguments.value(0));
}

HostWindowManagerPlugin::HostWindowManagerPlugin(QQuickWindow *window, QObject *parent)
    : WindowManagerPlugin(parent), m_window(window)
{
    // Installed after the window's own handler, so it sees a close first.
    if (m_window) {
        m_window->installEventFilter(this);
        m_readyToShow = m_window->isVisible();
        connect(m_window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible || m_readyToShow)
                return;
            m_readyToShow = true;
            emit readyToShow();
        });
    }
}

bool HostWindowManagerPlugin::isVisible() const
{
    return m_window && m_window->isVisible();
}

bool HostWindowManagerPlugin::isFullScreen() const
{
    return m_window && (m_window->windowStates() & Qt::WindowFullScreen);
}

void HostWindowManagerPlugin::setFullScreen(bool fullScreen)
{
    setState(Qt::WindowFullScreen, fullScreen);
}

bool HostWindowManagerPlugin::isMaximized() const
{
    return m_window && (m_window->windowStates() & Qt::WindowMaximized);
}

void HostWindowManagerPlugin::unmaximize()
{
    setState(Qt::WindowMaximized, false);
}

bool HostWindowManagerPlugin::isMinimized() const
{
    return m_window && (m_window->windowStates() & Qt::WindowMinimized);
}

void HostWindowManagerPlugin::restore()
{
    setState(Qt::WindowMinimized, false);
}

void HostWindowManagerPlugin::setBackgroundColor(const QColor &color)
{
    if (m_window)
        m_window->setColor(color);
}

void HostWindowManagerPlugin::setState(Qt::WindowState state, bool on)
{
    if (!m_window)
        return;
    const Qt::WindowStates states = m_window->windowStates();
    const Qt::WindowStates next = on ? (states | state) : (states & ~Qt::WindowStates(state));
    if (next != states)
        m_window->setWindowStates(next);
}

void HostWindowManagerPlugin::setSize(const QSize &logicalSize)
{
    if (m_window)
        m_window->resize(logicalSize);
}

void HostWindowManagerPlugin::setMinimumSize(const QSize &logicalSize)
{
    if (m_window)
        m_window->setMinimumSize(logicalSize);
}

void HostWindowManagerPlugin::setMaximumSize(const QSize &logicalSize)
{
    if (m_window)
        m_window->setMaximumSize(logicalSize);
}

void HostWindowManagerPlugin::center()
{
    if (!m_window)
        return;
    QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = m_window->geometry();
    frame.moveCenter(screen->availableGeometry().center());
    m_window->setPosition(frame.topLeft());
}

void HostWindowManagerPlugin::setTitle(const QString &title)
{
    if (m_window)
        m_window->setTitle(title);
}

void HostWindowManagerPlugin::show()
{
    if (!m_window)
        return;
    m_window->setVisible(true);
    m_window->raise();
    m_window->requestActivate();
}

void HostWindowManagerPlugin::focus()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->requestActivate();
}

void HostWindowManagerPlugin::setPreventClose(bool prevent)
{
    m_preventClose = prevent;
}

void HostWindowManagerPlugin::destroy()
{
    m_preventClose = false;
    if (m_window)
        m_window->close();
}

bool HostWindowManagerPlugin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose) {
        event->ignore();
        emit closeRequested();
        return true;
    }
    return WindowManagerPlugin::eventFilter(watched, event);
}

QSize HostScreenInfoPlugin::primaryDisplaySize() const
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

HostConnectivityPlugin::HostConnectivityPlugin(QQuickWindow *firstFrameOf, QObject *parent)
    : ConnectivityPlugin(parent)
{
    if (firstFrameOf)
        m_waitForFrame = connect(firstFrameOf, &QQuickWindow::frameSwapped, this, &HostConnectivityPlugin::loadBackend,
                                 Qt::QueuedConnection);
    else
        loadBackend();
}

void HostConnectivityPlugin::loadBackend()
{
    disconnect(m_waitForFrame);
    if (m_loaded)
        return;
    m_loaded = true;
    m_hasBackend = QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
    if (QNetworkInformation *info = QNetworkInformation::instance()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this, &ConnectivityPlugin::connectivityChanged);
        connect(info, &QNetworkInformation::transportMediumChanged, this, &ConnectivityPlugin::connectivityChanged);
    }
}

bool HostUrlLauncherPlugin::launch(const QUrl &url)
{
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool HostUrlLauncherPlugin::canLaunch(const QUrl &url) const
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return systemHasHandlerForScheme(url.scheme());
}

QString HostInAppWebViewPlugin::runtimeVersion() const
{
    return WebViewModule::runtimeVersion();
}

bool HostSharePlugin::share(const QString &text, const QString &)
{
    if (text.isEmpty())
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

HostPlugins registerAllPlugins(PluginRegistry *registry, QQuickWindow *window, const QStringList &startArguments)
{
    namespace N = NativePluginNames;
    HostPlugins host;
    host.appLinks = new HostAppLinksPlugin(startArguments);
    host.windowManager = new HostWindowManagerPlugin(window);

    // The table's order; every service is registered, also those the
    // application does not call on this platform.
    const std::array<NativePlugin *, 19> plugins = {
        host.appLinks,
        new MediaPlayerPlugin,
        new RichNotificationsPlugin,
        new HostConnectivityPlugin(window),
        new OnDemandWebViewWindows,
        new FileSaverPlugin,
        new FileSelectorPlugin,
        new FirebaseCorePlugin,
        new HostInAppWebViewPlugin,
        new CredentialStorePlugin,
        new DeviceIdentifierPlugin,
        new VideoNativeLibrariesPlugin,
        new VideoPlaybackPlugin,
        new PermissionsPlugin,
        new HostScreenInfoPlugin,
        new HostSharePlugin,
        new HostUrlLauncherPlugin,
        new VolumeControlPlugin,
        host.windowManager,
    };
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        Q_ASSERT(plugins[i]->pluginName() == QLatin1String(N::kRegistrationOrder[i]));
        registry->registerPlugin(plugins[i]->pluginName(), plugins[i]);
    }
    return host;
}
