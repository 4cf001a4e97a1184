#include "host/host_main.h"

#include "common/platform/engine_api.h"

#include <QGuiApplication>
#include <QQuickWindow>

int ondrixHostMain(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setTitle(QStringLiteral("Ondrix"));
    window.setGeometry(10, 10, 1280, 720);
    EngineProject project;
    EngineController *engine = ondrix_create_engine(&project, &window);
    if (!engine)
        return 1;
    engine->setNextFrameCallback([&window] { window.show(); });
    engine->run();
    const int rc = app.exec();
    delete engine;
    return rc;
}
