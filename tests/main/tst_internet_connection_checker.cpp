// The reachability checker against the fake platform: what counts as
// reachable, when it probes and when it reports.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/services/platform_config.h"
#include "main/app_timings.h"
#include "main/internet_connection_checker.h"

#include "support/api_test_support.h"
#include "support/fake_native_plugins.h"
#include "support/fake_platform.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

// Each case scripts the fake platform's replies, drives a checker and compares its answer with the
// requests the platform recorded. A checker is used in two ways: asked once through
// hasInternetAccess(), or started as a watch that probes repeatedly and emits statusChanged. The
// cases share one platform, the process-wide timings and the probe address in the environment, so
// init() clears routes and requests and restores the long check interval before each case. Cases
// that set no probe address rely on the default one leading to the platform's root.
class InternetConnectionCheckerTest : public QObject {
    Q_OBJECT

private:
    FakePlatform m_platform;

private slots:
    void initTestCase()
    {
        QVERIFY(ApiTestSupport::startPlatform(m_platform));
        // Short enough to keep the time-out row quick, yet far below that row's 2000 ms delay.
        OndrixAppTimings::setConnectivityProbeTimeoutMs(300);
    }

    void init()
    {
        m_platform.clearRoutes();
        m_platform.clearRequests();
        // With a minute between periodic checks, a watch started in a case probes at its start and
        // on system changes, not by its timer. A case that wants timed probes shortens this
        // itself.
        OndrixAppTimings::setConnectivityCheckIntervalMs(60000);
    }

    void probeAddressIsASettingDefaultingToAPublicSite()
    {
        // Kept so that it can be put back at the end: later cases create checkers without setting
        // an address and expect their probes to arrive at the fake platform.
        const QByteArray pointed = qgetenv("ONDRIX_CONNECTIVITY_PROBE_URL");
        qunsetenv("ONDRIX_CONNECTIVITY_PROBE_URL");
        const QUrl site = InternetConnectionChecker::defaultProbeUrl();
        QCOMPARE(site.scheme(), QStringLiteral("https"));
        QVERIFY(!site.host().isEmpty());
        QVERIFY(!site.toString().startsWith(m_platform.origin()));
        qputenv("ONDRIX_CONNECTIVITY_PROBE_URL", "https://probe.example/ping");
        QCOMPARE(InternetConnectionChecker::defaultProbeUrl(), QUrl(QStringLiteral("https://probe.example/ping")));
        InternetConnectionChecker configured;
        QCOMPARE(configured.probeUrl(), QUrl(QStringLiteral("https://probe.example/ping")));
        qputenv("ONDRIX_CONNECTIVITY_PROBE_URL", pointed);
    }

    // Only a 200 proves the way out: a portal's redirect, a refusal or a
    // proxy's error page is offline, as is a reply that never came.
    void reachableExactlyOn200_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("200") << 200 << 0 << false << true;
        QTest::newRow("204") << 204 << 0 << false << false;
        // With no target there is nothing to follow, so the redirect itself has to count as
        // offline.
        QTest::newRow("301 without a target") << 301 << 0 << false << false;
        QTest::newRow("404") << 404 << 0 << false << false;
        QTest::newRow("405") << 405 << 0 << false << false;
        QTest::newRow("502 of a proxy") << 502 << 0 << false << false;
        QTest::newRow("503") << 503 << 0 << false << false;
        // The scripted status is 200, so only the closed connection can make this row offline.
        QTest::newRow("connection closed") << 200 << 0 << true << false;
        // Also a 200, but it would come after 2000 ms while the probe gives up after 300 ms.
        QTest::newRow("slower than the time-out") << 200 << 2000 << false << false;
    }
    void reachableExactlyOn200()
    {
        QFETCH(int, status);
        QFETCH(int, delayMs);
        QFETCH(bool, drop);
        QFETCH(bool, reachable);
        ScriptedReply reply = ScriptedReply::text("", status).withDelay(delayMs);
        if (drop)
            reply.dropped();
        // The route is registered for GET although the probe is a HEAD request, as checked below;
        // the platform answers both from it.
        m_platform.on("GET", "/probe", reply);
        InternetConnectionChecker checker;
        checker.setProbeUrl(QUrl(m_platform.origin() + QStringLiteral("/probe")));
        QCOMPARE(ApiTestSupport::await(checker.hasInternetAccess()), reachable);
        const RecordedRequest request = m_platform.lastRequest(QStringLiteral("/probe"));
        QCOMPARE(request.method, QByteArray("HEAD"));
        // The probe must not carry the session's token, since its address may be a site other than
        // the platform.
        QVERIFY(!request.hasHeader("Authorization"));
    }

    // Nothing listens on the port: refused, so offline.
    void refusedConnectionIsUnreachable()
    {
        // Listening first makes the system pick a free port; closing again leaves a port number
        // that refuses connections.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        InternetConnectionChecker checker;
        checker.setProbeUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QVERIFY(!ApiTestSupport::await(checker.hasInternetAccess()));
    }

    void nonWebAddressIsUnreachable()
    {
        InternetConnectionChecker checker;
        checker.setProbeUrl(QUrl(QStringLiteral("file:///etc/hostname")));
        QVERIFY(!ApiTestSupport::await(checker.hasInternetAccess()));
    }

    void reportsOnlyChanges()
    {
        bool drop = false;
        // The handler runs for each request and reads drop by reference, so flipping the variable
        // takes the network down in the middle of the watch without a new route.
        m_platform.on("GET", "/", [&drop](const RecordedRequest &) {
            ScriptedReply reply = ScriptedReply::text("", 200);
            if (drop)
                reply.dropped();
            return reply;
        });
        OndrixAppTimings::setConnectivityCheckIntervalMs(15);
        InternetConnectionChecker checker;
        QSignalSpy reports(&checker, &InternetConnectionChecker::statusChanged);
        checker.start();
        QVERIFY(checker.isWatching());
        // Before the first probe there is no status, so the first answer counts as a change even
        // though it is online.
        QTRY_COMPARE(reports.count(), 1);
        QCOMPARE(reports.at(0).at(0).toBool(), true);
        // Many probes, one status.
        QTRY_VERIFY(m_platform.requestCount(QStringLiteral("/")) >= 5);
        // Five or more equal answers have come in by now, and the count still stands at the first
        // report.
        QCOMPARE(reports.count(), 1);
        drop = true;
        QTRY_COMPARE(reports.count(), 2);
        QCOMPARE(reports.at(1).at(0).toBool(), false);
        QCOMPARE(checker.lastStatus(), std::optional<bool>(false));
        checker.stop();
        QVERIFY(!checker.isWatching());
    }

    void probesAtStartAndOnSystemChanges()
    {
        m_platform.on("GET", "/", ScriptedReply::text("", 200));
        FakeConnectivityPlugin system;
        InternetConnectionChecker checker;
        checker.start(&system);
        QVERIFY(m_platform.waitForRequest(QStringLiteral("/"), 1));
        QTRY_COMPARE(checker.lastStatus(), std::optional<bool>(true));
        // The watch must be idle here, because a system change reported during a probe starts no
        // other one.
        QVERIFY(!checker.isProbing());
        system.reportChange();
        QVERIFY(m_platform.waitForRequest(QStringLiteral("/"), 2));
        QTRY_VERIFY(!checker.isProbing());
        // No second probe of the watch while one runs.
        m_platform.on("GET", "/", ScriptedReply::text("", 200).held());
        system.reportChange();
        QVERIFY(m_platform.waitForHeld(1));
        QVERIFY(checker.isProbing());
        // Taken while the held probe is still open. The two changes that follow must neither start
        // a probe at once nor leave one queued for when the held one ends, so the count stays the
        // same after the release.
        const int probes = m_platform.requestCount(QStringLiteral("/"));
        system.reportChange();
        system.reportChange();
        m_platform.releaseHeld();
        QTRY_VERIFY(!checker.isProbing());
        QCOMPARE(m_platform.requestCount(QStringLiteral("/")), probes);
    }

    void appWideCheckStoresItsAnswer()
    {
        AppState &state = AppState::instance();
        // No checker: offline, and AppState is left as it was.
        state.setConnectionCheckerInstance(nullptr);
        // Set to online beforehand, so that an offline answer written to AppState by mistake would
        // show.
        state.setDeviceHasInternetConnection(true);
        QVERIFY(!ApiTestSupport::await(InternetConnectionChecker::isDeviceConnectedToInternet()));
        QVERIFY(state.deviceHasInternetConnection());

        m_platform.on("GET", "/", ScriptedReply::text("", 200).dropped());
        InternetConnectionChecker checker;
        // This checker is never started: each answer below comes from a probe made for that call,
        // and the stored flag follows it, first to offline and then to online.
        state.setConnectionCheckerInstance(&checker);
        QVERIFY(!ApiTestSupport::await(InternetConnectionChecker::isDeviceConnectedToInternet()));
        QVERIFY(!state.deviceHasInternetConnection());
        m_platform.on("GET", "/", ScriptedReply::text("", 200));
        QVERIFY(ApiTestSupport::await(InternetConnectionChecker::isDeviceConnectedToInternet()));
        QVERIFY(state.deviceHasInternetConnection());
        // The checker is a local of this case, so AppState has to let go of it before it is
        // destroyed.
        state.setConnectionCheckerInstance(nullptr);
    }
};

ONDRIX_TEST_MAIN(InternetConnectionCheckerTest)
#include "tst_internet_connection_checker.moc"
