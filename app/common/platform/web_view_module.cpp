#include "common/platform/web_view_module.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcWebViewModule, "ondrix.webview")

// Qt Gui's own setter of the context every OpenGL context shares with; the
// web engine reads it. Exported, though not in the public headers.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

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

bool drawsInSoftware()
{
    const QByteArray backend = qgetenv("QT_QUICK_BACKEND").trimmed().toLower();
    if (backend == "software" || qgetenv("QMLSCENE_DEVICE").trimmed().toLower() == "softwarecontext")
        return true;
    // Choosing the software API sets the scene graph back end; the API read
    // back stays the hardware default.
    return QQuickWindow::sceneGraphBackend() == QLatin1String("software")
        || QQuickWindow::graphicsApi() == QSGRendererInterface::Software;
}

void prepareApplication()
{
#ifdef Q_OS_UNIX
    disableSandboxWhenRoot(::geteuid() == 0);
#endif
    // With the software renderer nothing draws with OpenGL until a web view
    // opens: the shared context (which loads the OpenGL driver, on such a
    // machine Mesa and LLVM) is made then (prepareGraphics).
    if (drawsInSoftware())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan && api != QSGRendererInterface::Metal
        && api != QSGRendererInterface::Direct3D11)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void prepareGraphics()
{
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Set even when it cannot be made, as the application object does: the
    // engine reads it, finds it invalid and composes its pages in software.
    if (!context->create())
        qCInfo(lcWebViewModule) << "No OpenGL context for the web engine to share";
    qt_gl_set_global_share_context(context);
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
    prepareGraphics();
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
