// The yardstick of the start-up benchmark (run.sh): the plainest Qt Quick
// Controls program, a window with a label, marking its first frame and its
// settled state the same way the client does.

#include "main/frame_marker.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app, [](QObject *object, const QUrl &) {
        auto *window = qobject_cast<QQuickWindow *>(object);
        if (!window) {
            QCoreApplication::exit(1);
            return;
        }
        FrameMarker::watch(window);
        FrameMarker::settle(QStringLiteral("/"));
    });
    engine.load(QUrl(QStringLiteral("qrc:/HelloWorld/startup/HelloWorld.qml")));
    return app.exec();
}
