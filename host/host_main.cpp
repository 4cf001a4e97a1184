#include "host/host_main.h"

#include "common/platform/memory_release.h"
#include "common/platform/renderer_choice.h"
#include "common/platform/product_info.h"
#include "common/platform/web_view_module.h"
#include "host/command_line.h"
#include "host/main_window.h"
#include "host/single_instance.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>

#ifdef Q_OS_WIN
#  include <windows.h>
#  include <objbase.h>
#  include <cstdio>
#  include <io.h>
#endif

namespace {

QString applicationLibraryFileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("app.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libapp.dylib");
#else
    return QStringLiteral("libapp.so");
#endif
}

QStringList toStringList(const std::vector<std::string> &arguments)
{
    QStringList list;
    for (const std::string &a : arguments)
        list.append(QString::fromStdString(a));
    return list;
}

#ifdef Q_OS_WIN
// A process started under a debugger without a console gets one of its own.
void attachDebugConsole()
{
    if (!::AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}
#endif

} // namespace

EngineProject buildEngineProject(const QString &programDir, const std::vector<std::string> &arguments)
{
    const QDir data(QDir(programDir).filePath(QStringLiteral("data")));
    EngineProject project;
    project.assetsPath = data.filePath(QStringLiteral("ff_assets"));
    project.icuDataPath = data.filePath(QStringLiteral("icudtl.dat"));
    project.applicationLibraryPath = data.filePath(applicationLibraryFileName());
    project.entrypointArguments = arguments;
    return project;
}

int runHost(const std::vector<std::string> &arguments, const QString &programDir, CreateEngineFn createEngine)
{
    const QString title = QString::fromLatin1(ProductInfo::kWindowTitle);
    const QString instanceName = SingleInstance::serverName(QString::fromLatin1(ProductInfo::kWindowClass), title);
    // The name is taken before the window exists, so two starts at once never
    // both run; a later start's message waits in its socket until the loop runs.
    SingleInstance instance;
    switch (SingleInstance::claimOrHandOff(instance, instanceName, toStringList(arguments))) {
    case SingleInstance::StartRole::HandedOff:
        return 0;
    case SingleInstance::StartRole::Refused:
        std::fprintf(stderr, "ondrixapp: another instance of Ondrix is running but does not answer; "
                             "not starting a second one. Close it and start again.\n");
        return 1;
    case SingleInstance::StartRole::SocketFailed:
        std::fprintf(stderr, "ondrixapp: cannot set up the socket that keeps Ondrix to one instance "
                             "(\"%s\" in the temporary folder); not starting.\n", qPrintable(instanceName));
        return 1;
    case SingleInstance::StartRole::First:
        break;
    }

    MainWindow window(buildEngineProject(programDir, arguments), createEngine);
    if (!window.createNativeWindow(title, QPoint(10, 10), QSize(1280, 720)))
        return 1;
    window.setQuitWhenClosed(true);

    QObject::connect(&instance, &SingleInstance::argumentsReceived, &window, [&window](const QStringList &args) {
        if (window.appLinks())
            window.appLinks()->deliver(args);
        window.bringToFront();
    });
    // Known to later starts only while the window exists.
    QObject::connect(window.window(), &QObject::destroyed, &instance, &SingleInstance::close);

    const int code = QGuiApplication::exec();
    instance.close();
    return code;
}

int ondrixHostMain(int argc, char **argv)
{
    // Before any thread starts, so none gets an arena of its own.
    MemoryRelease::limitAllocatorArenas();
    MemoryRelease::fixAllocatorThresholds();
    // Before the first window makes its scene graph.
    MemoryRelease::limitRendererMemory();
    RendererChoice::chooseForThisMachine();
    // Read before the toolkit takes its own options out of argv.
    const std::vector<std::string> arguments = commandLineArgumentsUtf8(argc, argv);

#ifdef Q_OS_WIN
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent())
        attachDebugConsole();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif

    // Exact DPI scale (1.25, 1.5, ...) rather than rounded.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // The web engine, loaded with the first web view, shares graphics
    // contexts with the windows: that is settled before the application object.
    WebViewModule::prepareApplication();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ondrixapp"));
    QGuiApplication::setOrganizationName(QString::fromLatin1(ProductInfo::kCompanyName));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(ProductInfo::kVersion));
    // The window's destruction ends the loop, not the last window hiding.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    const int code = runHost(arguments, QCoreApplication::applicationDirPath());
#ifdef Q_OS_WIN
    ::CoUninitialize();
#endif
    return code;
}
