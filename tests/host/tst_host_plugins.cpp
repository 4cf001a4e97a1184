// The host's window manager and connectivity services on a real window.

#include "support/test_registry.h"
#include "common/platform/plugin_registry.h"
#include "host/plugins/host_plugins.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

class HostPluginsTest : public QObject {
    Q_OBJECT
private slots:
    // Readiness is kept once reached: hiding and showing the window again must not emit the signal
    // a second time. The checks follow show() directly, with no event loop in between, so the
    // plugin has to notice the change during the call.
    void readyToShowOnceTheWindowFirstShows()
    {
        QQuickWindow window;
        HostWindowManagerPlugin wm(&window);
        QSignalSpy ready(&wm, &WindowManagerPlugin::readyToShow);
        QVERIFY(!wm.isReadyToShow());
        QVERIFY(!wm.isVisible());
        window.show();
        QVERIFY(wm.isReadyToShow());
        QVERIFY(wm.isVisible());
        QCOMPARE(ready.count(), 1);
        window.hide();
        window.show();
        QCOMPARE(ready.count(), 1);

        // Made for a window that is already shown: ready at once.
        HostWindowManagerPlugin late(&window);
        QVERIFY(late.isReadyToShow());
    }

    void windowStatesLeftOneByOne()
    {
        QQuickWindow window;
        HostWindowManagerPlugin wm(&window);
        window.show();
        // The states are flags and can be set together. restore() takes away only the minimized
        // one, so the window is still maximized until unmaximize() clears that as well.
        window.setWindowStates(Qt::WindowMaximized | Qt::WindowMinimized);
        QVERIFY(wm.isMaximized() && wm.isMinimized());
        wm.restore();
        QVERIFY(!wm.isMinimized() && wm.isMaximized());
        wm.unmaximize();
        QVERIFY(!wm.isMaximized());
        window.setWindowStates(Qt::WindowFullScreen);
        QVERIFY(wm.isFullScreen());
        wm.setFullScreen(false);
        QVERIFY(!wm.isFullScreen());
        // Setting full screen above replaced all earlier flags, so leaving it must end in no state
        // at all, not in a remembered maximized one.
        QCOMPARE(window.windowStates(), Qt::WindowStates(Qt::WindowNoState));

        wm.setBackgroundColor(QColor(255, 255, 255, 255));
        QCOMPARE(window.color(), QColor(Qt::white));
        wm.setTitle(QStringLiteral("Ondrix"));
        QCOMPARE(window.title(), QStringLiteral("Ondrix"));
        wm.setMinimumSize(QSize(400, 300));
        wm.setMaximumSize(QSize(800, 600));
        QCOMPARE(window.minimumSize(), QSize(400, 300));
        QCOMPARE(window.maximumSize(), QSize(800, 600));
    }

    void connectivityServiceRegistered()
    {
        QQuickWindow window;
        // Declared after the window, so it is destroyed first, while the window pointer given to
        // the services is still valid.
        PluginRegistry registry;
        registerAllPlugins(&registry, &window, {});
        auto *connectivity = registry.get<ConnectivityPlugin>(QString::fromLatin1(NativePluginNames::kConnectivity));
        QVERIFY(connectivity);
        // The lookup by name yields the general service type; the cast proves that the host's own
        // class was registered and gives access to backendLoaded().
        auto *host = qobject_cast<HostConnectivityPlugin *>(connectivity);
        QVERIFY(host);
        // The network backend waits for the window's first frame.
        QVERIFY(!host->backendLoaded());
        window.resize(200, 100);
        window.show();
        // The first frame needs the event loop, so this polls instead of checking once after
        // show().
        QTRY_VERIFY(host->backendLoaded());
        // Without a window there is nothing to wait for.
        QVERIFY(HostConnectivityPlugin().backendLoaded());
    }
};

ONDRIX_TEST_MAIN(HostPluginsTest)
#include "tst_host_plugins.moc"
