// The demo platform answers the client's connectivity probe and serves the
// web pages the client links to: its legal pages and the visualizer.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "main/internet_connection_checker.h"
#include "common/services/endpoints.h"
#include "common/utils/utils_links.h"

#include "support/fake_platform.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

// Starts a fresh demo platform in each test and asks it for what the client would ask: the
// connectivity probe of the origin, and the pages behind the client's own links. The page
// addresses come from the client's link builders, and their path and query are then sent to the
// platform's origin, so a link and the route that serves it are checked together. Each test loads
// its own data and shares nothing with the next but the environment variable set for the probe.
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
        // As scripts/run.sh points it.
        qputenv("ONDRIX_CONNECTIVITY_PROBE_URL", (platform.origin() + "/").toUtf8());
        // Built after the variable is set; the comparison of probeUrl() confirms that the checker
        // took its address from there.
        InternetConnectionChecker checker;
        QCOMPARE(checker.probeUrl(), QUrl(platform.origin() + "/"));
        QVERIFY(QCoro::waitFor(checker.hasInternetAccess()));
        QCOMPARE(platform.lastRequest("/").method, QByteArray("HEAD"));
    }

    void linkedPagesAreServed_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title");
        QTest::newRow("terms") << URLLinks::termsUrl() << "Terms of Use";
        QTest::newRow("privacy") << URLLinks::privacyUrl() << "Privacy Policy";
        QTest::newRow("artist agreement") << URLLinks::artistAgreementUrl() << "Artist Agreement";
        QTest::newRow("risk summary") << URLLinks::cryptoRiskSummaryUrl() << "Crypto Risk Summary";
        QTest::newRow("report content") << URLLinks::reportIllegalContentFormUrl() << "Report Illegal Content";
        // The media address carries its own "?", "&" and "=", so it tests that a nested query
        // survives as one value.
        QTest::newRow("visualizer")
            << Utils::constructDesktopAppVisualizerUrl("http://127.0.0.1:1/media/song.mp3?token=a&x=b") << "Visualizer";
    }

    // The client's own address of each page, asked of the demo at its origin:
    // an HTML page with its title, not the platform's JSON "not found".
    void linkedPagesAreServed()
    {
        QFETCH(QString, address);
        QFETCH(QString, title);
        DemoData data;
        QString error;
        QVERIFY2(data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        FakePlatform platform;
        QVERIFY(platform.start());
        registerAllDemoRoutes(platform, data);

        const QUrl linked(address);
        // Keeps the path and query of the link but swaps in the platform's origin. FullyEncoded
        // with StrictMode passes the query on as it is written: an "&" encoded as %26 stays %26
        // and does not split the parameter in two.
        QUrl asked(platform.origin());
        asked.setPath(linked.path());
        asked.setQuery(linked.query(QUrl::FullyEncoded), QUrl::StrictMode);
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(asked)));
        // The spy is attached before the event loop runs again, so the finished signal cannot be
        // missed.
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(testsupport::kWaitTimeoutMs));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("text/html"));
        const QString body = QString::fromUtf8(reply->readAll());
        QVERIFY2(body.contains("<title>" + title + "</title>"), qPrintable(body.left(200)));
        // A second guard beside the status and title, against the platform's fallback answer.
        QVERIFY(!body.contains("Not found."));
    }
};

ONDRIX_TEST_GUILESS_MAIN(DemoSiteTest)
#include "tst_demo_site.moc"
