// The demo platform answers the client's connectivity probe.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "main/internet_connection_checker.h"

#include "support/fake_platform.h"

#include <QCoroTask>
#include <QtTest>

class DemoSiteTest : public QObject {
    Q_OBJECT
private slots:
    void probeOfTheOriginIsAnswered()
    {
        DemoData data;
        QString error;
        QVERIFY2(data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        FakePlatform platform;
        QVERIFY(platform.start());
        registerAllDemoRoutes(platform, data);
        QVERIFY(demoRouteAreas().contains("site"));
        qputenv("ONDRIX_PLATFORM_ORIGIN", platform.origin().toUtf8());
        InternetConnectionChecker checker;
        QCOMPARE(checker.probeUrl(), QUrl(platform.origin() + "/"));
        QVERIFY(QCoro::waitFor(checker.hasInternetAccess()));
        QCOMPARE(platform.lastRequest("/").method, QByteArray("HEAD"));
    }
};

ONDRIX_TEST_GUILESS_MAIN(DemoSiteTest)
#include "tst_demo_site.moc"
