#pragma once
// Shared set-up of the API client tests: a fake platform on loopback that the
// client points at, and tokens with a chosen expiry. The keyring service is
// the test process's own (see test_registry.h).

#include "common/notifiers/app_state.h"
#include "common/services/api_requests_under_way.h"
#include "common/services/api_service.h"
#include "common/services/secure_storage_service.h"
#include "common/services/session_state.h"
#include "support/fake_platform.h"
#include "support/test_registry.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QtTest>

#include <optional>

namespace ApiTestSupport {

inline QString makeJwt(std::optional<qint64> expiresInSeconds, const QByteArray &subject = "1")
{
    const auto opts = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    QByteArray payload = "{\"sub\":\"" + subject + "\"";
    if (expiresInSeconds)
        payload += ",\"exp\":" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + *expiresInSeconds);
    payload += '}';
    return QString::fromLatin1(QByteArray("{\"alg\":\"HS256\"}").toBase64(opts) + '.'
                               + payload.toBase64(opts) + ".c2lnbmF0dXJl");
}
inline QString validJwt(const QByteArray &subject = "1") { return makeJwt(3600, subject); }
inline QString expiredJwt(const QByteArray &subject = "1") { return makeJwt(-60, subject); }

template<typename T>
T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}
inline void await(QCoro::Task<void> &&task) { QCoro::waitFor(std::move(task)); }

inline std::optional<QString> stored(const QString &key)
{
    return QCoro::waitFor(SecureStorageService::readData(key));
}
inline void store(const QString &key, const QString &value)
{
    QCoro::waitFor(SecureStorageService::writeData(key, value));
}
inline void storeTokens(const QString &access, const QString &refresh)
{
    store(QStringLiteral("jwtAccessToken"), access);
    store(QStringLiteral("jwtRefreshToken"), refresh);
}

// Starts the platform and points the client at it; call first in initTestCase.
inline bool startPlatform(FakePlatform &platform)
{
    QStandardPaths::setTestModeEnabled(true);
    if (!platform.start())
        return false;
    qputenv("ONDRIX_PLATFORM_ORIGIN", platform.origin().toUtf8());
    // The connectivity probe asks the platform's root in place of a public site.
    qputenv("ONDRIX_CONNECTIVITY_PROBE_URL", (platform.origin() + QStringLiteral("/")).toUtf8());
    return true;
}

// Whether the client has no request under way: none reading the session's
// tokens or building its headers, no network reply unfinished.
inline bool clientIdle()
{
    if (ApiRequestsUnderWay::count() > 0)
        return false;
    for (QNetworkReply *reply : APIService::httpClient()->findChildren<QNetworkReply *>()) {
        if (!reply->isFinished())
            return false;
    }
    return true;
}

// Until the client is seen idle on three polls in a row. Work chained on a
// reply sends its next request from inside the reply's end, so chains are
// waited through. A case that leaves work running hands it to the next case,
// whose session it may end: a request that reads the tokens between that
// case's reset and its sign-in finds none.
inline bool waitForClientIdle(int timeoutMs = testsupport::kWaitTimeoutMs)
{
    int idlePolls = 0;
    return QTest::qWaitFor([&idlePolls] {
        QCoreApplication::processEvents();
        idlePolls = clientIdle() ? idlePolls + 1 : 0;
        return idlePolls >= 3;
    }, timeoutMs);
}

// A fresh session between tests: empty stores, online. With no router made
// current no page counts as onboarding, so a logout runs to its end.
inline void resetSession(FakePlatform &platform)
{
    // A logout that a previous case started runs to its end first.
    QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
    // So does the previous case's work, its held replies answered: a request
    // it sent after the stores were cleared would find no token in the new
    // session and end it. A chain that never ends only costs the wait's bound.
    platform.releaseHeld();
    waitForClientIdle();
    QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
    // The previous case's session ends here, as a logout ends one: a request
    // it left reading the token finds it gone, and is not the next case's to
    // end (else its logout cancels that case's requests and clears its tokens).
    SessionState::bumpGeneration();
    QCoro::waitFor(SecureStorageService::clearAllData());
    AppState::instance().setDeviceHasInternetConnection(true);
    platform.clearRequests();
    platform.clearRoutes();
    platform.on("GET", QStringLiteral("/logout"), ScriptedReply::json(QJsonObject{{"success", true}}));
}

// Answers every GET under `prefix` with a small PNG: the pictures a view
// loads from the platform.
inline void servePictures(FakePlatform &platform, const QString &prefix)
{
    platform.onPrefix("GET", prefix, [](const RecordedRequest &) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return ScriptedReply::text(png, 200, "image/png");
    });
}

} // namespace ApiTestSupport
