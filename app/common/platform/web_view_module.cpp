#include "common/platform/web_view_module.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcWebViewModule, "ondrix.webview")

namespace {

constexpr char kSandboxVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";

QString &importFolder()
{
    static QString folder;
    return folder;
}

// The engine that makes the module's objects for C++ callers. It lives with
// the application object; the objects it made carry no bindings into it.
QQmlEngine *moduleEngine()
{
    static QPointer<QQmlEngine> engine;
    if (!engine) {
        engine = new QQmlEngine(QCoreApplication::instance());
        // The module's own files import the application module from the resources.
        engine->addImportPath(QStringLiteral("qrc:/"));
        if (!importFolder().isEmpty())
            engine->addImportPath(importFolder());
    }
    return engine;
}

} // namespace

namespace WebViewModule {

bool disableSandboxWhenRoot(bool runningAsRoot)
{
    if (!runningAsRoot || qEnvironmentVariableIntValue(kSandboxVariable) != 0)
        return false;
    qputenv(kSandboxVariable, "1");
    qCInfo(lcWebViewModule) << "Running as root: the web engine's sandbox is turned off";
    return true;
}

void prepareApplication()
{
#ifdef Q_OS_UNIX
    disableSandboxWhenRoot(::geteuid() == 0);
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The software renderer shows the engine's frames as pictures: it stays.
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::Software && api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan
        && api != QSGRendererInterface::Metal && api != QSGRendererInterface::Direct3D11)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void setImportPath(const QString &folder)
{
    importFolder() = folder;
}

QString importPath()
{
    return importFolder();
}

QObject *create(const char *typeName)
{
    QQmlEngine *engine = moduleEngine();
    QQmlComponent component(engine);
    component.setData(QByteArray("import ") + kUri + '\n' + typeName + " {}\n", QUrl());
    QObject *object = component.create();
    if (!object) {
        qWarning().noquote() << "The web view module could not be loaded:" << component.errorString();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

QString runtimeVersion()
{
    static QString version;
    if (version.isEmpty()) {
        if (QObject *runtime = create("WebEngineRuntime")) {
            version = runtime->property("version").toString();
            delete runtime;
        }
    }
    return version;
}

} // namespace WebViewModule
