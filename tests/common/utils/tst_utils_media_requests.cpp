// Header checks and video thumbnails over loopback: what is asked, what
// answers true, that nothing carries the bearer token, and that a logout's
// cancellation ends a header check with false.

#include "support/test_registry.h"
#include "common/services/api_service.h"
#include "common/utils/utils.h"
#include "support/fake_platform.h"

#include <QCoroTask>
#include <QStandardPaths>
#include <QtTest>

// Drives the header checks and the YouTube thumbnail helper against a scripted server inside the
// test. One server runs for the whole class; its origin goes into the environment once, and its
// routes and request log are emptied before every case and data row, so request counts start at
// zero. The cases script replies, wait for the coroutine to finish and then read the log to see
// what was asked. The cancellation case instead keeps its coroutine pending while the event loop
// runs.
class TestUtilsMediaRequests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_platform.start());
        // The origin is read after the server has started, and both variables must be in place
        // before a case resolves a platform path or a thumbnail address.
        qputenv("ONDRIX_PLATFORM_ORIGIN", m_platform.origin().toUtf8());
        qputenv("ONDRIX_YOUTUBE_THUMBNAIL_ORIGIN", m_platform.origin().toUtf8());
    }

    void init()
    {
        m_platform.clearRoutes();
        m_platform.clearRequests();
    }

    void headerChecks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("video");
        QTest::newRow("image behind a query") << "/media/a.jpg?sig=1" << 200 << QByteArray("image/jpeg") << true << false;
        QTest::newRow("video without extension") << "/media/clip" << 200 << QByteArray("video/mp4") << false << true;
        QTest::newRow("other type") << "/media/doc" << 200 << QByteArray("application/pdf") << false << false;
        QTest::newRow("not found") << "/media/gone" << 404 << QByteArray("image/png") << false << false;
        // A 204 with an image type is expected to answer false to both checks, so a status in the
        // success range is not enough.
        QTest::newRow("moved") << "/media/x" << 204 << QByteArray("image/png") << false << false;
    }
    void headerChecks()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, image);
        QFETCH(bool, video);
        // The reply is scripted and counted without the query: /media/a.jpg?sig=1 becomes
        // /media/a.jpg.
        const QString route = QUrl(path).path();
        m_platform.on("HEAD", route, ScriptedReply::text("", status, contentType));
        // A platform path is asked for on the platform origin.
        QCOMPARE(QCoro::waitFor(Utils::isImageUrlHeaderCheck(path.mid(1))), image);
        QCOMPARE(QCoro::waitFor(Utils::isVideoUrlHeaderCheck(m_platform.origin() + path)), video);
        // One request from each check. This holds for /media/a.jpg?sig=1 too: with a query behind
        // it, the .jpg does not settle the answer.
        QCOMPARE(m_platform.requestCount(route), 2);
        const RecordedRequest asked = m_platform.lastRequest(route);
        QCOMPARE(asked.method, QByteArray("HEAD"));
        QVERIFY(!asked.hasHeader("Authorization"));
    }

    void extensionAnswersWithoutARequest()
    {
        QVERIFY(QCoro::waitFor(Utils::isImageUrlHeaderCheck(m_platform.origin() + "/media/a.PNG")));
        QVERIFY(QCoro::waitFor(Utils::isVideoUrlHeaderCheck(m_platform.origin() + "/media/a.mov")));
        QCOMPARE(m_platform.requests().size(), 0);
    }

    void unreachableHostIsFalse()
    {
        QVERIFY(!QCoro::waitFor(Utils::isImageUrlHeaderCheck(QStringLiteral("http://127.0.0.1:9/a"))));
    }

    void logoutCancelsHeaderChecks()
    {
        m_platform.on("HEAD", "/media/slow", ScriptedReply::text("", 200, "image/png").held());
        bool answered = false;
        // Starts as true, so the false expected below can only come from the finished check.
        bool answer = true;
        // The coroutine reaches its captures through this closure, so the closure must outlive the
        // pending task; a temporary lambda would leave them dangling after the first suspension.
        auto check = [&]() -> QCoro::Task<void> {
            answer = co_await Utils::isImageUrlHeaderCheck(m_platform.origin() + "/media/slow");
            answered = true;
        };
        auto task = check();
        // Cancelling before the request has reached the server would not exercise a check in
        // flight.
        QVERIFY(m_platform.waitForHeld(1));
        APIService::cancelAllOngoingAPIRequests();
        QTRY_VERIFY(answered);
        QVERIFY(!answer);
        m_platform.releaseHeld();
    }

    void thumbnails()
    {
        const QString origin = m_platform.origin();
        m_platform.on("HEAD", "/vi/dQw4w9WgXcQ/maxresdefault.jpg", ScriptedReply::text("", 200, "image/jpeg"));
        QCOMPARE(QCoro::waitFor(ThumbnailUtils::getYouTubeVideoThumbnailUrl("dQw4w9WgXcQ")),
                 origin + "/vi/dQw4w9WgXcQ/maxresdefault.jpg");
        // Unrouted: 404, so the high-quality one.
        QCOMPARE(QCoro::waitFor(ThumbnailUtils::getYouTubeVideoThumbnailUrl("abcdefghijk")),
                 origin + "/vi/abcdefghijk/hqdefault.jpg");
        // Shows that the fallback came after asking for the larger picture once, not instead of
        // asking.
        QCOMPARE(m_platform.requestCount("/vi/abcdefghijk/maxresdefault.jpg"), 1);
        QVERIFY(!m_platform.lastRequest("/vi/dQw4w9WgXcQ/maxresdefault.jpg").hasHeader("Authorization"));
        // An id stays one path segment.
        QCOMPARE(QCoro::waitFor(ThumbnailUtils::getYouTubeVideoThumbnailUrl("../x")), origin + "/vi/..%2Fx/hqdefault.jpg");
    }

private:
    FakePlatform m_platform;
};

ONDRIX_TEST_GUILESS_MAIN(TestUtilsMediaRequests)
#include "tst_utils_media_requests.moc"
