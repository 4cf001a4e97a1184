#pragma once
// The boundary between the host program and the application library: what the
// host hands over (the engine project, the window) and what it gets back.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

class QQuickWindow;
class PluginRegistry;

#if defined(ONDRIX_APP_LIBRARY)
#  define ONDRIX_APP_EXPORT Q_DECL_EXPORT
#else
#  define ONDRIX_APP_EXPORT Q_DECL_IMPORT
#endif

// What the engine runs.
struct EngineProject {
    QString assetsPath;              // data folder + "ff_assets"
    QString icuDataPath;             // data folder + "icudtl.dat"
    QString applicationLibraryPath;  // data folder + the application library's file name
    std::string entrypoint;          // empty: the default entry
    std::vector<std::string> entrypointArguments;  // UTF-8, without the program path
    qint32 engineOption1 = 0;
    qint32 engineOption2 = 0;
};

// The running application as the host sees it.
class EngineController {
public:
    virtual ~EngineController() = default;
    // False when the engine could not build its view; the host then fails window creation.
    virtual bool hasView() const = 0;
    // Where the host registers its native services, before run().
    virtual PluginRegistry *registry() = 0;
    // Called once, the first time the engine has content ready to draw.
    virtual void setNextFrameCallback(std::function<void()> callback) = 0;
    // Starts the application's entry with the project's arguments.
    virtual void run() = 0;
    virtual void forceRedraw() = 0;
    virtual void reloadSystemFonts() = 0;
};

using CreateEngineFn = EngineController *(*)(const EngineProject *project, QQuickWindow *window);
inline constexpr const char *kCreateEngineSymbol = "ondrix_create_engine";

extern "C" ONDRIX_APP_EXPORT EngineController *ondrix_create_engine(const EngineProject *project,
                                                                     QQuickWindow *window);
