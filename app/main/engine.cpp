// The engine the host starts: a QML engine that draws into the host's window
// and runs the application's entry.

#include "common/firebase/error_log.h"
#include "common/platform/engine_api.h"
#include "common/platform/plugin_registry.h"
#include "ff/frame_scheduler.h"
#include "common/platform/web_view_module.h"
#include "main/app_entry.h"
#include "main/frame_marker.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

QCoro::Task<void> runEntry(AppEntry *entry, QStringList arguments)
{
    try {
        co_await entry->main(std::move(arguments));
        co_return;
    } catch (const std::exception &e) {
        ErrorLog::write(QStringLiteral("fatal"), QStringLiteral("start-up failed: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ErrorLog::write(QStringLiteral("fatal"), QStringLiteral("start-up failed"));
    }
    // Nothing will ever be drawn: a process left running without a window
    // would keep every later start handing its links to it. End it instead.
    QCoreApplication::exit(1);
}

class QmlEngineController final : public EngineController {
public:
    QmlEngineController(const EngineProject &project, QQuickWindow *window)
        : m_project(project), m_window(window)
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // The web view module lies in the data folder's qml/, beside the
        // application library, and is loaded from there on first import.
        if (!project.applicationLibraryPath.isEmpty()) {
            const QString data = QFileInfo(project.applicationLibraryPath).absolutePath();
            WebViewModule::setImportPath(data + QStringLiteral("/qml"));
            m_engine->addImportPath(WebViewModule::importPath());
        }
        m_engine->setUiLanguage(QStringLiteral("en"));
        FrameScheduler::instance().attachWindow(window);
        FrameMarker::watch(window);
        m_registry = std::make_unique<PluginRegistry>();
        PluginRegistry::setInstance(m_registry.get());
        m_entry = std::make_unique<AppEntry>(m_engine.get(), window);
        QObject::connect(m_entry.get(), &AppEntry::rootItemReady, m_entry.get(), [this] { forceRedraw(); });
    }

    ~QmlEngineController() override
    {
        // The application and its views go before the engine that made them.
        m_entry.reset();
        m_engine.reset();
        if (PluginRegistry::instance() == m_registry.get())
            PluginRegistry::setInstance(nullptr);
    }

    bool hasView() const override { return m_window != nullptr && m_engine != nullptr; }
    PluginRegistry *registry() override { return m_registry.get(); }
    void setNextFrameCallback(std::function<void()> callback) override { m_nextFrame = std::move(callback); }

    void run() override
    {
        QStringList args;
        for (const std::string &a : m_project.entrypointArguments)
            args.append(QString::fromStdString(a));
        runEntry(m_entry.get(), std::move(args));
    }

    void forceRedraw() override
    {
        // A hidden window renders nothing; the first frame is ready once the
        // root content exists, so the callback fires on the next event-loop turn.
        if (m_nextFrame && m_entry->rootItem()) {
            auto callback = std::exchange(m_nextFrame, {});
            QTimer::singleShot(0, m_window, std::move(callback));
        }
        m_window->update();
    }

    void reloadSystemFonts() override
    {
        if (m_engine)
            m_engine->clearComponentCache();
        m_window->update();
    }

private:
    EngineProject m_project;
    QQuickWindow *m_window;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<PluginRegistry> m_registry;
    std::unique_ptr<AppEntry> m_entry;
    std::function<void()> m_nextFrame;
};

} // namespace

extern "C" EngineController *ondrix_create_engine(const EngineProject *project, QQuickWindow *window)
{
    if (!project || !window)
        return nullptr;
    return new QmlEngineController(*project, window);
}
