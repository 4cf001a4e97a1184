/*
 * Ties the engine's lifetime to the native window's. Creation builds the engine controller,
 * registers the plugins with its registry, sets the first-frame callback and only then runs it;
 * the window is shown from that callback. Destruction drops the controller first, then the plugin
 * pointers.
 */
#include "host/main_window.h"

#include <QGuiApplication>
#include <QQuickWindow>

MainWindow::MainWindow(EngineProject project, CreateEngineFn createEngine)
    : m_project(std::move(project)), m_createEngine(createEngine)
{
}

MainWindow::~MainWindow()
{
    // Called from this body because virtual calls still reach this class's overrides here; in the
    // base destructor they no longer would.
    destroyNativeWindow();
}

bool MainWindow::onWindowCreated()
{
    if (!Win32Window::onWindowCreated())
        return false;
    m_viewController.reset(m_createEngine ? m_createEngine(&m_project, window()) : nullptr);
    if (!m_viewController || !m_viewController->hasView() || !m_viewController->registry()) {
        // A partly usable controller is dropped, so viewController() returns null after a failed
        // creation.
        m_viewController.reset();
        return false;
    }

    QStringList startArguments;
    for (const std::string &a : m_project.entrypointArguments)
        startArguments.append(QString::fromStdString(a));
    m_plugins = registerAllPlugins(m_viewController->registry(), window(), startArguments);

    m_fontConnection = connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
        if (m_viewController)
            m_viewController->reloadSystemFonts();
    });

    m_viewController->setNextFrameCallback([this] {
        showWindow();
        emit firstFrameShown();
    });
    m_viewController->run();
    // A frame follows the callback even when content was ready before it was set.
    m_viewController->forceRedraw();
    return true;
}

void MainWindow::onWindowDestroyed()
{
    disconnect(m_fontConnection);
    // Shuts the engine down while the window it draws into still exists.
    m_viewController.reset();
    // These pointers own nothing; clearing them makes appLinks() return null.
    m_plugins = {};
}

void MainWindow::bringToFront()
{
    QQuickWindow *w = window();
    if (!w)
        return;
    const Qt::WindowStates states = w->windowStates();
    // Minimized plus maximized becomes maximized; minimized alone becomes normal.
    if (states & Qt::WindowMinimized)
        w->setWindowStates(states & Qt::WindowMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
    else if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        w->setWindowStates(Qt::WindowNoState);
    w->setVisible(true);
    w->raise();
    w->requestActivate();
}
