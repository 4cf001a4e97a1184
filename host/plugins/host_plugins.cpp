#include "host/plugins/host_plugins.h"

#include "common/platform/desktop_webview_windows.h"
#include "common/platform/plugin_registry.h"
#include "host/platform/url_scheme_handlers.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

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
    if (m_window)
        m_window->installEventFilter(this);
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
    if (m_window)
        m_window->show();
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
    return QString::fromLatin1(qWebEngineChromiumVersion());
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
        new ConnectivityPlugin,
        new DesktopWebViewWindows,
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
        new SharePlugin,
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
