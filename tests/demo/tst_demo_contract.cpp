// The demo platform and the contract table cover each other: every route the
// demo serves under the platform's addresses is a row of the table (by method
// and path), and every row of the table (WebSockets included) reaches a route
// of the demo.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/platform_contract.h"

#include <QtTest>

class TestDemoContract : public QObject
{
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;

private Q_SLOTS:
    void initTestCase()
    {
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QString error;
        QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
        registerAllDemoRoutes(m_platform, m_data);
        QVERIFY(!m_platform.routes().isEmpty());
    }

    void everyServedRouteIsARow()
    {
        const QStringList strays = PlatformContract::instance().unlistedRoutes(m_platform);
        QVERIFY2(strays.isEmpty(), qPrintable(QStringLiteral("served, not in the table: ") + strays.join(QStringLiteral(", "))));
    }

    void everyRowIsServed()
    {
        const QStringList unserved = PlatformContract::instance().unservedRows(m_platform);
        QVERIFY2(unserved.isEmpty(), qPrintable(QStringLiteral("in the table, not served: ") + unserved.join(QStringLiteral(", "))));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestDemoContract)
#include "tst_demo_contract.moc"
