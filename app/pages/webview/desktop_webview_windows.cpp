/*
 * Opens web pages in separate top-level windows and owns the parts of each: window, page view,
 * title bar and the controller both views share. open() builds the first parts, records them under
 * a new id and shows the window, then sends that id as text through runTitleBarIn(), which parses
 * it and draws the title bar. A close request from the controller closes the window, and the close
 * event leads to destroyWindow() in a later turn of the event loop. The windows share one QML
 * engine, made on first use.
 */
#include "pages/webview/desktop_webview_windows.h"

#include "common/platform/plugin_registry.h"
#include "ff/nav/view_registry.h"
#include "common/platform/web_view_module.h"
#include "common/platform/web_view_title_bar.h"
#include "ff/theme_controller.h"
#include "pages/webview/web_view_policy.h"
#include "pages/webview/web_view_profiles.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <limits>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace {

// The views of a web-view window, by their names in the ViewRegistry.
const QString kContentView = QStringLiteral("DesktopWebViewWindowContent");
const QString kTitleBarView = QStringLiteral("DesktopWebViewWindowTitleBar");

// Made with `parent` as the visual parent before its bindings run.
QQuickItem *createItem(QQmlEngine *engine, const QString &view, QQuickItem *parent, const QVariantMap &properties)
{
    ViewRegistry &views = ViewRegistry::instance();
    // The window's own views, next to this file.
    const QString module = QString::fromLatin1(WebViewModule::kUri);
    // Registered on each call, so both names are known before createView() looks one up and no
    // separate set-up step is needed.
    views.registerView(kContentView, kContentView, module);
    views.registerView(kTitleBarView, kTitleBarView, module);
    QObject *object = views.createView(engine, view, properties, parent);
    auto *item = qobject_cast<QQuickItem *>(object);
    // A view whose root is not a visual item cannot be placed in a window, so it is deleted and
    // null returned. If creation itself failed, deleting null does nothing.
    if (!item)
        delete object;
    return item;
}

} // namespace

// ---- WebViewWindowController ----

WebViewWindowController::WebViewWindowController(int windowId, const QUrl &url,
                                                 const WebViewWindowConfiguration &configuration, QQuickWebEngineProfile *profile,
                                                 QObject *parent)
    : QObject(parent), m_windowId(windowId),
      m_title(configuration.title.isEmpty() ? url.toString() : configuration.title), m_initialUrl(url),
      m_titleBarHeight(qMax(0, configuration.titleBarHeight)),
      m_titleBarTopPadding(qMax(0, configuration.titleBarTopPadding)), m_profile(profile), m_currentUrl(url)
{
}

QColor WebViewWindowController::backgroundColor() const
{
    return ThemeController::instance().primaryBackground();
}

QColor WebViewWindowController::textColor() const
{
    return ThemeController::instance().primaryText();
}

QFont WebViewWindowController::titleFont() const
{
    TextStyleOverride with;
    with.fontSize = 14;
    with.fontWeight = 400;
    return TextStyleHelper::override(ThemeController::instance().bodyMedium(), QStringLiteral("RocGrotesk"), with).font();
}

void WebViewWindowController::setTitleBarTopPadding(int padding)
{
    // Clamped before the comparison, so -5 on a stored 0 counts as no change and emits nothing.
    padding = qMax(0, padding);
    if (m_titleBarTopPadding == padding)
        return;
    m_titleBarTopPadding = padding;
    emit titleBarTopPaddingChanged();
}

// The page setters share pageChanged(), and each ignores an equal value, so a view that writes
// back what it has just read starts no notification loop.
void WebViewWindowController::setPageTitle(const QString &title)
{
    if (m_pageTitle == title)
        return;
    m_pageTitle = title;
    emit pageChanged();
}

void WebViewWindowController::setCurrentUrl(const QUrl &url)
{
    // The constructor sets this to the initial address, so a first report of that same address is
    // silent.
    if (m_currentUrl == url)
        return;
    m_currentUrl = url;
    emit pageChanged();
}

void WebViewWindowController::setCanGoBack(bool can)
{
    if (m_canGoBack == can)
        return;
    m_canGoBack = can;
    emit pageChanged();
}

void WebViewWindowController::setCanGoForward(bool can)
{
    if (m_canGoForward == can)
        return;
    m_canGoForward = can;
    emit pageChanged();
}

void WebViewWindowController::setIsLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit pageChanged();
}

// True lets the page view carry on with the load; on false, listeners learn the address from
// navigationRefused().
bool WebViewWindowController::acceptNavigation(const QUrl &url, bool isMainFrame)
{
    // No screen stands behind the window, so a failed hand-off shows no toast.
    if (WebViewPolicy::followNavigation(url, isMainFrame, false))
        return true;
    emit navigationRefused(url);
    return false;
}

bool WebViewWindowController::permissionGranted(const QUrl &securityOrigin) const
{
    return WebViewPolicy::grantsPermission(securityOrigin);
}

// ---- DesktopWebViewWindows ----

struct DesktopWebViewWindows::Window {
    // The entry owns window and controller through plain pointers that destroyWindow() frees. The
    // two items are guarded, so one destroyed elsewhere reads as null.
    QQuickWindow *window = nullptr;
    QPointer<QQuickItem> content;
    QPointer<QQuickItem> titleBar;
    WebViewWindowController *controller = nullptr;
};

DesktopWebViewWindows::DesktopWebViewWindows(QObject *parent) : DesktopWebViewWindowPlugin(parent) {}

DesktopWebViewWindows::~DesktopWebViewWindows()
{
    // Members are still alive in the destructor body, so the views are deleted before the engine
    // that made them.
    closeAll();
}

bool DesktopWebViewWindows::isWebviewAvailable() const
{
    // A plain QCoreApplication cannot show windows, so the application object must be a GUI one.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr
           && qstrlen(qWebEngineChromiumVersion()) > 0;
}

QQmlEngine *DesktopWebViewWindows::engine()
{
    // The import path and fonts are set up together with the engine, before the first view is
    // created from it.
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        ThemeFonts::ensureLoaded();
    }
    return m_engine.get();
}

bool DesktopWebViewWindows::open(const QUrl &url, const WebViewWindowConfiguration &configuration)
{
    if (!isWebviewAvailable() || !WebViewPolicy::isWebUrl(url))
        return false;

    // Ids only count up, and one is spent even when the view below cannot be made. A delayed close
    // for an old id therefore cannot reach a newer window.
    const int id = m_nextId++;
    auto *controller = new WebViewWindowController(id, url, configuration,
                                                   WebViewProfiles::instance().forFolder(configuration.userDataFolder),
                                                   this);
    auto *window = new QQuickWindow;
    window->setTitle(controller->title());
    window->setColor(ThemeController::instance().primaryBackground());
    if (configuration.usePositionAndSize) {
        window->setGeometry(QRect(configuration.position, configuration.size));
    } else {
        // The window system places it; the size stays within the screen.
        QSize size = configuration.size.isValid() ? configuration.size : QSize(720, 1280);
        // Each dimension is limited on its own: the default 720 by 1280 on an available area of
        // 1920 by 1040 becomes 720 by 1040.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size());
        window->resize(size);
    }

    QQuickItem *content = createItem(engine(), kContentView, window->contentItem(), QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)}});
    // Nothing has been recorded or connected yet, so deleting the window and the controller undoes
    // everything made so far.
    if (!content) {
        delete window;
        delete controller;
        return false;
    }
    // The size is copied once here and then followed through the two connections. With content as
    // their context object, they end when it is deleted.
    content->setSize(window->contentItem()->size());
    connect(window->contentItem(), &QQuickItem::widthChanged, content,
            [content, window] { content->setWidth(window->contentItem()->width()); });
    connect(window->contentItem(), &QQuickItem::heightChanged, content,
            [content, window] { content->setHeight(window->contentItem()->height()); });

    auto *entry = new Window;
    entry->window = window;
    entry->content = content;
    entry->controller = controller;
    // Recorded before the filter is installed and the window shown, because eventFilter()
    // recognises windows through this table.
    m_windows.insert(id, entry);

    window->installEventFilter(this);
    // The request can come from a click handler in the title bar; queuing lets that handler return
    // before closing begins.
    connect(controller, &WebViewWindowController::closeRequested, this, [this, id] { closeWindow(id); },
            Qt::QueuedConnection);

    if (configuration.openMaximized)
        window->showMaximized();
    else
        window->show();

    // The title bar is the application's own run for this window.
    runTitleBarIn(titleBarArguments(id, configuration.titleBarTopPadding));
    // Sent after the title-bar run, so a listener can already ask titleBar() for the item, which
    // is null if none was drawn.
    emit windowOpened(id);
    return true;
}

bool DesktopWebViewWindows::drawTitleBar(int windowId, int topPadding)
{
    Window *entry = m_windows.value(windowId);
    if (!entry)
        return false;
    // Done before the early return, so a repeated run for the same window updates the padding and
    // keeps the existing bar.
    entry->controller->setTitleBarTopPadding(topPadding);
    if (entry->titleBar)
        return true;
    // The content view has to contain an item with this object name; the bar is created inside it,
    // and without it none is drawn.
    auto *area = entry->content ? entry->content->findChild<QQuickItem *>(QStringLiteral("titleBarArea")) : nullptr;
    if (!area)
        return false;
    entry->titleBar = createItem(engine(), kTitleBarView, area,
                                 QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(entry->controller)}});
    return entry->titleBar != nullptr;
}

QList<int> DesktopWebViewWindows::windowIds() const
{
    QList<int> ids = m_windows.keys();
    // Hash keys come in no fixed order; as ids rise with each window, sorting gives the order of
    // opening.
    std::sort(ids.begin(), ids.end());
    return ids;
}

QQuickWindow *DesktopWebViewWindows::window(int windowId) const
{
    Window *entry = m_windows.value(windowId);
    return entry ? entry->window : nullptr;
}

WebViewWindowController *DesktopWebViewWindows::controller(int windowId) const
{
    Window *entry = m_windows.value(windowId);
    return entry ? entry->controller : nullptr;
}

QQuickItem *DesktopWebViewWindows::titleBar(int windowId) const
{
    Window *entry = m_windows.value(windowId);
    return entry ? entry->titleBar.data() : nullptr;
}

void DesktopWebViewWindows::closeWindow(int windowId)
{
    Window *entry = m_windows.value(windowId);
    // Only asks the window to close. The resulting event reaches eventFilter(), which schedules
    // the actual teardown.
    if (entry && entry->window)
        entry->window->close();
}

void DesktopWebViewWindows::closeAll()
{
    // windowIds() returns a separate list, so destroyWindow() can remove table entries during the
    // loop. Teardown here is immediate, with no close() call first.
    for (int id : windowIds())
        destroyWindow(id);
}

bool DesktopWebViewWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        for (auto it = m_windows.constBegin(); it != m_windows.constEnd(); ++it) {
            if (it.value()->window == watched) {
                // The timer carries the id, not the entry, so if two close events arrive, the
                // second teardown finds nothing and returns.
                const int id = it.key();
                // Not while the window is handling its own event.
                QTimer::singleShot(0, this, [this, id] { destroyWindow(id); });
                break;
            }
        }
    }
    // The close event is passed on rather than swallowed, so the window handles it normally before
    // it is deleted.
    return DesktopWebViewWindowPlugin::eventFilter(watched, event);
}

void DesktopWebViewWindows::destroyWindow(int windowId)
{
    // Taking the entry out first means a nested or repeated call for this id finds nothing, and
    // the event filter no longer matches the window while its parts are deleted.
    Window *entry = m_windows.take(windowId);
    if (!entry)
        return;
    // The page's view goes before the window that shows it.
    delete entry->titleBar.data();
    delete entry->content.data();
    delete entry->window;
    // The views read from the controller, so it goes after them.
    delete entry->controller;
    delete entry;
    emit windowClosed(windowId);
}

QStringList DesktopWebViewWindows::titleBarArguments(int windowId, int topPadding)
{
    // Window 3 with padding 0 gives the marker, "3" and "0".
    return {QString::fromLatin1(WebViewTitleBar::kMarker), QString::number(windowId), QString::number(topPadding)};
}

bool DesktopWebViewWindows::runTitleBarIn(const QStringList &entryArguments)
{
    const std::optional<WebViewTitleBarArguments> arguments = WebViewTitleBar::parseArguments(entryArguments);
    if (!arguments)
        return false;
    // The range is checked before narrowing: with a 32-bit int, 4294967297 would otherwise turn
    // into 1 and address the first window.
    if (arguments->windowId >= std::numeric_limits<int>::min() && arguments->windowId <= std::numeric_limits<int>::max())
        drawTitleBar(int(arguments->windowId), arguments->titleBarTopPadding);
    return true;
}
