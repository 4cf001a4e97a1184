/*
 * Implements the native services that need the host's window, Qt or the operating system, and
 * registers them together with the ready-made ones. registerAllPlugins creates them and returns
 * the two the host addresses directly. The window manager and share plugins hold the window
 * through a QPointer, which turns null when the window dies, so their calls then skip the window
 * work. Closing passes through an event filter that can turn it into a signal, and connectivity
 * waits for the window's first frame before loading its backend.
 */
#include "host/plugins/host_plugins.h"

#include "common/platform/on_demand_web_view_windows.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/web_view_module.h"
#include "host/platform/url_scheme_handlers.h"

#include <QClipboard>
#include <QQuickItem>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QNetworkInformation>
#include <QQuickWindow>
#include <QScreen>

#ifdef Q_OS_WIN
#  include <windows.h>
#  include <shobjidl_core.h>
#  include <winrt/Windows.ApplicationModel.DataTransfer.h>
#  include <winrt/Windows.Foundation.h>
#endif

HostAppLinksPlugin::HostAppLinksPlugin(QStringList startArguments, QObject *parent)
    : AppLinksPlugin(parent), m_startArguments(std::move(startArguments))
{
}

QString HostAppLinksPlugin::initialLink() const
{
    // value(0) gives an empty string when the process started without arguments, so no length
    // check is needed.
    return m_startArguments.value(0);
}

void HostAppLinksPlugin::deliver(const QStringList &arguments)
{
    // The full list goes out before the link. An empty list still emits both signals, the second
    // with an empty link.
    emit argumentsReceived(arguments);
    emit linkReceived(arguments.value(0));
}

HostWindowManagerPlugin::HostWindowManagerPlugin(QQuickWindow *window, QObject *parent)
    : WindowManagerPlugin(parent), m_window(window)
{
    // Installed after the window's own handler, so it sees a close first.
    if (m_window) {
        m_window->installEventFilter(this);
        // A window that is already visible counts as ready, and readyToShow is then never emitted.
        // Otherwise the handler below emits it once, at the first change to visible; hiding and
        // showing again does not repeat it.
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
    // Clears only the minimized flag, so a window that was maximized before comes back maximized.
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
    // Changes one flag and keeps the others. With minimized as 1 and maximized as 2, states 3 with
    // minimized switched off gives 3 & ~1 = 2, still maximized.
    const Qt::WindowStates next = on ? (states | state) : (states & ~Qt::WindowStates(state));
    // An unchanged state is not sent to the window again.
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
    // Both geometry() and setPosition() exclude the window's frame, so the content area is
    // centred, not the title bar with it. An 800x600 window in an available area of 1920x1040 at
    // the origin has its centre moved to (959, 519), which puts its top left at (560, 220).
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
    // On a hidden window this also triggers the constructor's visibleChanged handler, so the first
    // show can emit readyToShow. Raising and activating come after it because they are meant for a
    // window already on screen.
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

void HostWindowManagerPlugin::blur()
{
    if (!m_window)
        return;
    // No control keeps the keyboard: the content's root takes it.
    if (QQuickItem *root = m_window->contentItem())
        root->forceActiveFocus(Qt::OtherFocusReason);
#ifdef Q_OS_WIN
    // The next visible window below this one becomes the active one.
    const HWND self = reinterpret_cast<HWND>(m_window->winId());
    // Walks down the stacking order from this window, skipping hidden ones. If none is visible,
    // the foreground window stays as it is.
    for (HWND next = ::GetNextWindow(self, GW_HWNDNEXT); next; next = ::GetNextWindow(next, GW_HWNDNEXT)) {
        if (::IsWindowVisible(next)) {
            ::SetForegroundWindow(next);
            break;
        }
    }
#endif
}

void HostWindowManagerPlugin::setPreventClose(bool prevent)
{
    m_preventClose = prevent;
}

void HostWindowManagerPlugin::destroy()
{
    // Must be cleared before close(), or eventFilter would swallow this close too and only emit
    // closeRequested. It stays cleared afterwards.
    m_preventClose = false;
    if (m_window)
        m_window->close();
}

bool HostWindowManagerPlugin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose) {
        // Ignoring the event keeps the window open, and returning true stops it from reaching the
        // window and the filters installed earlier. Whoever receives closeRequested decides what
        // follows; destroy() closes without asking again.
        event->ignore();
        emit closeRequested();
        return true;
    }
    return WindowManagerPlugin::eventFilter(watched, event);
}

QSize HostScreenInfoPlugin::primaryDisplaySize() const
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // The whole screen in logical pixels, including space taken by taskbars. Without a screen the
    // result is an invalid size, not 0x0.
    return screen ? screen->size() : QSize();
}

HostConnectivityPlugin::HostConnectivityPlugin(QQuickWindow *firstFrameOf, QObject *parent)
    : ConnectivityPlugin(parent)
{
    // Queued, so the backend loads from this object's event loop and not inside the frame swap,
    // which may happen on the render thread.
    if (firstFrameOf)
        m_waitForFrame = connect(firstFrameOf, &QQuickWindow::frameSwapped, this, &HostConnectivityPlugin::loadBackend,
                                 Qt::QueuedConnection);
    else
        loadBackend();
}

void HostConnectivityPlugin::loadBackend()
{
    // Without a window this connection was never made, and disconnecting it does nothing.
    disconnect(m_waitForFrame);
    // More frames may have been swapped before the disconnect, and their queued calls still
    // arrive. This keeps them from connecting the signals twice.
    if (m_loaded)
        return;
    m_loaded = true;
    // A backend already loaded elsewhere in the process is reused. m_loaded records the attempt,
    // m_hasBackend its result, so after a failure the first is true and the second false, with no
    // further try.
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
    // A relative address such as "page.html" is a valid QUrl but has no scheme to look up.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return systemHasHandlerForScheme(url.scheme());
}

QString HostInAppWebViewPlugin::runtimeVersion() const
{
    return WebViewModule::runtimeVersion();
}

#ifdef Q_OS_WIN
namespace {

winrt::hstring toHString(const QString &text)
{
    // On Windows wchar_t is 16 bits wide like QString's units, so the text is copied without
    // conversion. The explicit length keeps embedded null characters.
    return winrt::hstring(reinterpret_cast<const wchar_t *>(text.utf16()), winrt::hstring::size_type(text.size()));
}

// The share sheet of Windows for `window`, holding `text` titled `subject`.
bool showWindowsShareSheet(HWND window, const QString &text, const QString &subject)
{
    namespace transfer = winrt::Windows::ApplicationModel::DataTransfer;
    // Failed calls throw, through check_hresult or the WinRT wrappers. The catch turns them into
    // false, and share() then falls back to the clipboard.
    try {
        const auto interop = winrt::get_activation_factory<transfer::DataTransferManager, IDataTransferManagerInterop>();
        transfer::DataTransferManager manager{nullptr};
        winrt::check_hresult(interop->GetForWindow(window, winrt::guid_of<transfer::DataTransferManager>(),
                                                   winrt::put_abi(manager)));
        // One handler per window at a time: the latest share's text.
        static transfer::DataTransferManager registered{nullptr};
        // Manager and token outlive the call because the next share needs both to remove this
        // handler, even if that share is for another window.
        static winrt::event_token token{};
        if (registered)
            registered.DataRequested(token);
        const winrt::hstring body = toHString(text);
        const winrt::hstring title = toHString(subject);
        // Windows asks for the data after the sheet is requested, possibly once this function has
        // returned, so the handler holds its own copies of both strings.
        token = manager.DataRequested([body, title](const transfer::DataTransferManager &,
                                                    const transfer::DataRequestedEventArgs &args) {
            const transfer::DataPackage data = args.Request().Data();
            data.Properties().Title(title);
            data.SetText(body);
        });
        // Stored before the sheet is shown: if showing fails, the next share can still remove the
        // handler.
        registered = manager;
        winrt::check_hresult(interop->ShowShareUIForWindow(window));
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace
#endif

SharePlugin::Outcome HostSharePlugin::share(const QString &text, const QString &subject)
{
    if (text.isEmpty())
        return Outcome::Refused;
#ifdef Q_OS_WIN
    // SheetOpened says only that the sheet came up, not that the user shared anything. With no
    // window or a failed sheet, control falls through to the clipboard.
    if (m_window && showWindowsShareSheet(reinterpret_cast<HWND>(m_window->winId()), text, subject))
        return Outcome::SheetOpened;
#else
    Q_UNUSED(subject);
#endif
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return Outcome::Refused;
    clipboard->setText(text);
    return Outcome::Copied;
}

HostPlugins registerAllPlugins(PluginRegistry *registry, QQuickWindow *window, const QStringList &startArguments)
{
    namespace N = NativePluginNames;
    HostPlugins host;
    // These two are created ahead of the array so that the registered objects and the returned
    // ones are the same.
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
        new HostSharePlugin(window),
        new HostUrlLauncherPlugin,
        new VolumeControlPlugin,
        host.windowManager,
    };
    // The array's size is fixed: an entry removed without lowering it leaves a null pointer at the
    // end, which this loop would dereference.
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        // Entry i must carry the name at index i of kRegistrationOrder. The check vanishes in
        // builds without assertions, where a wrong order goes unnoticed, since the plugin's own
        // name is what gets registered.
        Q_ASSERT(plugins[i]->pluginName() == QLatin1String(N::kRegistrationOrder[i]));
        registry->registerPlugin(plugins[i]->pluginName(), plugins[i]);
    }
    return host;
}
