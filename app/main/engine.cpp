// The engine the host starts: a QML engine that draws into the host's window.

#include "common/platform/engine_api.h"
#include "common/notifiers/qml_state_registration.h"
#include "common/platform/plugin_registry.h"
#include "common/utils/frame_scheduler.h"

#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

namespace {

class QmlEngineController final : public EngineController {
public:
    QmlEngineController(const EngineProject &project, QQuickWindow *window)
        : m_project(project), m_window(window)
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        registerAppStateForQml(m_engine.get());
        FrameScheduler::instance().attachWindow(window);
        m_registry = std::make_unique<PluginRegistry>();
        PluginRegistry::setInstance(m_registry.get());
    }

    ~QmlEngineController() override
    {
        // Views go before the engine that created them.
        delete m_root;
        m_engine.reset();
    }

    bool hasView() const override { return m_window != nullptr && m_engine != nullptr; }
    PluginRegistry *registry() override { return m_registry.get(); }
    void setNextFrameCallback(std::function<void()> callback) override { m_nextFrame = std::move(callback); }

    void run() override
    {
        QStringList args;
        for (const std::string &a : m_project.entrypointArguments)
            args.append(QString::fromStdString(a));
        m_engine->rootContext()->setContextProperty(QStringLiteral("entryArguments"), args);

        QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Ondrix/main/Main.qml")));
        QObject *object = component.create();
        m_root = qobject_cast<QQuickItem *>(object);
        if (!m_root) {
            delete object;
            return;
        }
        m_root->setParentItem(m_window->contentItem());
        m_root->setSize(m_window->contentItem()->size());
        QObject::connect(m_window->contentItem(), &QQuickItem::widthChanged, m_root,
                         [this] { m_root->setWidth(m_window->contentItem()->width()); });
        QObject::connect(m_window->contentItem(), &QQuickItem::heightChanged, m_root,
                         [this] { m_root->setHeight(m_window->contentItem()->height()); });
        forceRedraw();
    }

    void forceRedraw() override
    {
        // A hidden window renders nothing; the first frame is ready once the
        // root content exists, so the callback fires on the next event-loop turn.
        if (m_nextFrame && m_root) {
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
    QQuickItem *m_root = nullptr;
    std::function<void()> m_nextFrame;
};

} // namespace

extern "C" EngineController *ondrix_create_engine(const EngineProject *project, QQuickWindow *window)
{
    if (!project || !window)
        return nullptr;
    return new QmlEngineController(*project, window);
}
