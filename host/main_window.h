#pragma once
// The main window: embeds the engine, registers the native services and
// shows itself once the engine has its first frame.

#include "common/platform/engine_api.h"
#include "host/plugins/host_plugins.h"
#include "host/win32_window.h"

#include <memory>

class MainWindow : public Win32Window {
    Q_OBJECT
public:
    // `createEngine` is the application library's entry; tests pass their own.
    explicit MainWindow(EngineProject project, CreateEngineFn createEngine = &ondrix_create_engine);
    ~MainWindow() override;

    EngineController *viewController() const { return m_viewController.get(); }
    const EngineProject &project() const { return m_project; }
    HostAppLinksPlugin *appLinks() const { return m_plugins.appLinks; }

    // A later start asked for the window: restore a minimized one (to
    // maximized when it was), keep a maximized one, raise and focus it.
    void bringToFront();

signals:
    void firstFrameShown();

protected:
    bool onWindowCreated() override;
    void onWindowDestroyed() override;

private:
    EngineProject m_project;
    CreateEngineFn m_createEngine;
    std::unique_ptr<EngineController> m_viewController;
    HostPlugins m_plugins;
    QMetaObject::Connection m_fontConnection;
};
