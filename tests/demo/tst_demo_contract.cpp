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

namespace {

const QList<QByteArray> kMethods{"GET", "POST", "PUT", "DELETE"};

bool isRequestMethod(const QByteArray &method) { return kMethods.contains(method); }

} // namespace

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
        const PlatformContract &contract = PlatformContract::instance();
        QStringList strays;
        for (const FakePlatform::RouteInfo &route : m_platform.routes()) {
            const QList<QByteArray> methods = route.method == "*" ? kMethods : QList<QByteArray>{route.method};
            if (!route.prefix) {
                if (!contract.covers(route.path))
                    continue;
                bool found = false;
                for (const QByteArray &method : methods)
                    found = found || contract.rowFor(method, route.path);
                if (!found)
                    strays.append(QString::fromLatin1(route.method) + QLatin1Char(' ') + route.path);
                continue;
            }
            // A prefix route serves the rows whose paths begin with it.
            if (!contract.covers(route.path + QStringLiteral("7")))
                continue;
            bool found = false;
            for (const PlatformContract::Row &row : contract.rows()) {
                if ((route.method == "*" ? isRequestMethod(row.method) : row.method == route.method)
                    && PlatformContract::samplePath(row.path).startsWith(route.path))
                    found = true;
            }
            if (!found)
                strays.append(QString::fromLatin1(route.method) + QLatin1Char(' ') + route.path + QLatin1Char('*'));
        }
        QVERIFY2(strays.isEmpty(), qPrintable(QStringLiteral("served, not in the table: ") + strays.join(QStringLiteral(", "))));
    }

    void everyRowIsServed()
    {
        QStringList unserved;
        const QStringList sockets = m_platform.webSocketRoutes();
        for (const PlatformContract::Row &row : PlatformContract::instance().rows()) {
            const QString path = PlatformContract::samplePath(row.path);
            bool served = false;
            if (isRequestMethod(row.method)) {
                served = bool(m_platform.handlerReaching(row.method, path));
            } else {
                // A socket's upgrade and its frames are served by its socket route.
                for (const QString &socket : sockets)
                    served = served || socket == path || (socket.endsWith(QLatin1Char('/')) && path.startsWith(socket));
            }
            if (!served)
                unserved.append(QString::fromLatin1(row.method) + QLatin1Char(' ') + row.path);
        }
        QVERIFY2(unserved.isEmpty(), qPrintable(QStringLiteral("in the table, not served: ") + unserved.join(QStringLiteral(", "))));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestDemoContract)
#include "tst_demo_contract.moc"
