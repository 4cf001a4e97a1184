#include "main/app_entry.h"

#include "common/firebase/error_log.h"
#include "common/firebase/firebase_utils.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/web_view_title_bar.h"
#include "common/services/object_database_service.h"
#include "common/services/secure_storage_service.h"
#include "ff/ff_theme.h"
#include "ff/nav/app_router.h"
#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"
#include "main/diagnostics_log.h"
#include "main/idle_memory_release.h"
#include "main/ondrix_app.h"
#include "main/player_start.h"
#include "main/window_setup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <stdexcept>

namespace {

// The application frame and the empty frame of a title bar run without one.
const QString kMainView = QStringLiteral("Main");
const QString kEmptyView = QStringLiteral("EmptyView");

template<typename T>
T *plugin(const char *name)
{
    PluginRegistry *registry = PluginRegistry::instance();
    return registry ? registry->get<T>(QString::fromLatin1(name)) : nullptr;
}

QCoro::Task<void> setUpWindow(WindowManagerPlugin *windowManager, MainWindowOptions options)
{
    QPointer<WindowManagerPlugin> wm(windowManager);
    co_await WindowSetup::apply(windowManager, options);
    if (wm && wm->isVisible())
        DiagnosticsLog::windowShown(options.size);
}

} // namespace

AppEntry::AppEntry(QQmlEngine *engine, QQuickWindow *window, QObject *parent)
    : QObject(parent), m_engine(engine), m_window(window)
{
}

AppEntry::~AppEntry()
{
    // Views go before the state they show.
    delete m_rootItem;
    delete m_app;
}

QCoro::Task<void> AppEntry::main(QStringList entryArguments)
{
    QPointer<AppEntry> self(this);
    // The bundled faces are there before the first view lays out its text.
    ThemeFonts::ensureLoaded();
    ViewRegistry::instance().registerView(kMainView, QStringLiteral("Main"), QmlModule::kMain);
    ViewRegistry::instance().registerView(kEmptyView, QStringLiteral("EmptyView"), QmlModule::kMain);

    // A web-view window's title bar: nothing else of the application runs.
    if (const std::optional<WebViewTitleBarArguments> titleBar = WebViewTitleBar::parseArguments(entryArguments)) {
        m_titleBarRun = true;
        const QUrl view = WebViewTitleBar::viewFor(*titleBar);
        if (view.isEmpty())
            showView(kEmptyView, {});
        else
            showView(view, {});
        co_return;
    }

    co_await FFTheme::initialize(&SecureStorageService::readData);
    if (!self)
        co_return;

    WindowManagerPlugin *windowManager = plugin<WindowManagerPlugin>(NativePluginNames::kWindowManager);
    if (!windowManager)
        throw std::runtime_error("the window manager is not available");
    ScreenInfoPlugin *screenInfo = plugin<ScreenInfoPlugin>(NativePluginNames::kScreenInfo);
    if (!screenInfo)
        throw std::runtime_error("the screen information is not available");
    const QSize display = screenInfo->primaryDisplaySize();

    // Runs alongside the rest of the start-up; a display without a size
    // leaves the window as the host made it.
    if (!display.isEmpty())
        FirebaseUtils::runDetached(setUpWindow(windowManager, MainWindowOptions::forDisplay(display)), "window set-up");

    FirebaseUtils::listenForFfErrors();

    co_await HiveStorageService::initialize();
    if (!self)
        co_return;

    // The socket follows sign-ins from before the root object starts the player.
    PlayerStart::install();
    m_app = new OndrixApp(m_window);
    m_memoryRelease = new IdleMemoryRelease(m_engine, m_app->router(), this);
    if (!showView(kMainView, {{QStringLiteral("router"), QVariant::fromValue(m_app->router())}}))
        throw std::runtime_error("the main view could not be made");
}

bool AppEntry::showView(const QUrl &url, const QVariantMap &properties)
{
    QQmlComponent component(m_engine, url);
    QObject *object = component.createWithInitialProperties(properties);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        const QString errors = component.errorString();
        delete object;
        ErrorLog::write(QStringLiteral("error"), QStringLiteral("view ") + url.toString() + QStringLiteral(": ") + errors);
        return false;
    }
    return placeRootItem(item);
}

bool AppEntry::showView(const QString &view, const QVariantMap &properties)
{
    // The registry reports a view it refuses.
    QObject *object = ViewRegistry::instance().createView(m_engine, view, properties);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        ErrorLog::write(QStringLiteral("error"), QStringLiteral("view ") + view + QStringLiteral(" cannot be made"));
        return false;
    }
    return placeRootItem(item);
}

bool AppEntry::placeRootItem(QQuickItem *item)
{
    m_rootItem = item;
    if (QQuickWindow *window = m_window) {
        // Sized by the window itself: a window not shown yet has no content size.
        item->setParentItem(window->contentItem());
        item->setSize(window->size());
        connect(window, &QWindow::widthChanged, item, [item](int w) { item->setWidth(w); });
        connect(window, &QWindow::heightChanged, item, [item](int h) { item->setHeight(h); });
    }
    Q_EMIT rootItemReady(item);
    return true;
}
