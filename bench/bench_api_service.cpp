// Requests per second through APIService against the fake platform, next to a
// bare QNetworkAccessManager loop against the same server, and the time to
// encode a form of 1,000 fields.
//
// Run inside the keyring session (the authenticated case reads the token):
//   dbus-run-session -- bash scripts/with-keyring.sh build/bin/bench_api_service [requests]
#include "common/services/api_service.h"
#include "common/services/secure_storage_service.h"
#include "support/fake_platform.h"

#include "bench_targets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include "ff/one_shot_body.h"
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

#include <QCoroNetworkReply>
#include <QCoroTask>

#include <cstdio>

namespace {
// Under the test prefix the platform's request table leaves alone.
const QString kPath = QStringLiteral("/api/v1/test/bench-item");

// Sends the requests one after another and returns how many gave a JSON object without a network
// error.
QCoro::Task<int> bareLoop(QNetworkAccessManager *manager, QString url, int count)
{
    int ok = 0;
    for (int i = 0; i < count; ++i) {
        // The query and headers are written by hand, because this loop does not go through
        // APIService.
        QNetworkRequest request{QUrl(url + QStringLiteral("?is_mobile_app=true"))};
        request.setRawHeader("Content-type", "application/json; charset=utf-8");
        request.setRawHeader("Authorization", "None");
        QNetworkReply *reply = manager->get(request);
        // Suspends until the reply has finished, so there is never more than one request of this
        // loop under way.
        co_await reply;
        // What any caller does with the reply: read and decode it.
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        if (reply->error() == QNetworkReply::NoError && doc.isObject())
            ++ok;
        // The coroutine can be resumed from within the reply's own finished signal, where deleting
        // it directly would be unsafe.
        reply->deleteLater();
    }
    co_return ok;
}

// The counterpart of bareLoop(), also one request at a time; a reply counts when its "success"
// field is true.
QCoro::Task<int> serviceLoop(QString url, int count, bool authenticated)
{
    int ok = 0;
    for (int i = 0; i < count; ++i) {
        const QJsonValue reply = co_await APIService::getRequest(url, authenticated);
        if (reply[QStringLiteral("success")].toBool())
            ++ok;
    }
    co_return ok;
}

// 2000 requests in 500,000,000 ns give 2000 * 1e9 / 5e8 = 4000 per second. The factor 1e9 makes
// the product a double, so it cannot overflow an int.
double perSecond(int count, qint64 nanoseconds) { return count * 1e9 / double(nanoseconds); }

// Measures elapsed time, waiting included, and drops what fn returns; the callers' lambdas pass
// results out through captured references.
template<typename Fn>
qint64 timed(Fn &&fn)
{
    QElapsedTimer clock;
    clock.start();
    fn();
    return clock.nsecsElapsed();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Comes before the tokens are written below, so that they are stored under this service name.
    SecureStorageService::setKeyringServiceForTesting(QStringLiteral("OndrixApiBench"));
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;

    FakePlatform platform;
    if (!platform.start()) {
        std::fprintf(stderr, "cannot start the fake platform\n");
        return 1;
    }
    // Set before the first APIService call, which has to reach the fake server.
    qputenv("ONDRIX_PLATFORM_ORIGIN", platform.origin().toUtf8());
    platform.on("GET", kPath,
                ScriptedReply::json(QJsonObject{{"success", true},
                                                {"data", QJsonObject{{"id", 7}, {"title", "Song"}}}}));
    const QString url = platform.origin() + kPath;

    // Builds a token in the three-part JWT layout, whose parts are base64url without padding: "{}"
    // becomes "e30". The expiry lies 3600 seconds ahead so that it does not run out during a
    // normal run.
    const auto opts = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    const QString token = QString::fromLatin1(
        QByteArray("{}").toBase64(opts) + '.'
        + QByteArray("{\"exp\":" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600) + "}")
              .toBase64(opts)
        + ".sig");
    // Both writes must finish before the first authenticated loop, which is the warm-up below.
    QCoro::waitFor(SecureStorageService::writeData(QStringLiteral("jwtAccessToken"), token));
    QCoro::waitFor(SecureStorageService::writeData(QStringLiteral("jwtRefreshToken"), token));

    QNetworkAccessManager bare;
    // Warm both paths: connections open, caches filled.
    QCoro::waitFor(bareLoop(&bare, url, 50));
    QCoro::waitFor(serviceLoop(url, 50, true));

    // Interleaved rounds, best of each, so that machine noise hits both alike.
    qint64 bestBare = std::numeric_limits<qint64>::max();
    // All three start at the largest value, so the first round always replaces them.
    qint64 bestService = bestBare, bestAuth = bestBare;
    int failures = 0;
    for (int round = 0; round < 3; ++round) {
        // Clears the platform's recorded requests outside the timed part, so each run starts from
        // the same state and the clearing costs it nothing.
        platform.clearRequests();
        bestBare = std::min(bestBare, timed([&] {
            // Adds the shortfall: 1990 good replies out of 2000 add 10. The three loops share this
            // counter over all rounds.
            failures += count - QCoro::waitFor(bareLoop(&bare, url, count));
        }));
        platform.clearRequests();
        bestService = std::min(bestService, timed([&] {
            failures += count - QCoro::waitFor(serviceLoop(url, count, false));
        }));
        platform.clearRequests();
        bestAuth = std::min(bestAuth, timed([&] {
            failures += count - QCoro::waitFor(serviceLoop(url, count, true));
        }));
    }

    // A form of 1,000 fields: ordered map, sanitising, field layout and the multipart body.
    ApiMap form;
    // The remainder picks the kind of value, giving 250 each of texts, reals, lists and nested
    // maps.
    for (int i = 0; i < 1000; ++i) {
        switch (i % 4) {
        case 0: form.set(QStringLiteral("field_%1").arg(i), QStringLiteral("value number %1").arg(i)); break;
        case 1: form.set(QStringLiteral("field_%1").arg(i), i * 1.5); break;
        case 2: form.set(QStringLiteral("field_%1").arg(i), ApiList{1, 2, 3}); break;
        case 3: form.set(QStringLiteral("field_%1").arg(i), ApiMap{{"k", i}, {"on", true}}); break;
        }
    }
    const int encodeRounds = 200;
    qint64 fields = 0;
    qint64 layoutNs = 0;
    // The outer time covers layout, multipart body and its deletion; the inner timer adds up the
    // layout share alone, so layoutNs is part of encodeNs and not an addition to it.
    const qint64 encodeNs = timed([&] {
        for (int i = 0; i < encodeRounds; ++i) {
            QList<ApiFormField> laidOut;
            layoutNs += timed([&] {
                // Works on a new map each round, so the extra field set next does not pile up in
                // form.
                ApiMap sanitized = APIService::sanitizeAPIPayload(form);
                sanitized.set(QStringLiteral("is_mobile_app"), true);
                laidOut = ApiEncoding::formFields(sanitized);
            });
            OneShotBody *body = APIService::buildMultipartBody(laidOut);
            fields += laidOut.size();
            // The body belongs to this loop, and freeing it each round keeps 200 bodies from
            // piling up.
            delete body;
        }
    });

    const double bareRate = perSecond(count, bestBare);
    const double serviceRate = perSecond(count, bestService);
    const double authRate = perSecond(count, bestAuth);
    std::printf("requests per run:                 %d (best of 3)\n", count);
    std::printf("bare QNetworkAccessManager loop:  %9.0f requests/s\n", bareRate);
    // Both loops send the same number of requests, so the inverted ratio of rates is the ratio of
    // times: 5000/s against 4000/s prints 1.250x.
    std::printf("APIService, no token:             %9.0f requests/s  (%.3fx the bare loop's time)\n",
                serviceRate, bareRate / serviceRate);
    std::printf("APIService, bearer token:         %9.0f requests/s  (%.3fx the bare loop's time)\n",
                authRate, bareRate / authRate);
    // Nanoseconds become milliseconds per round: 400,000,000 ns over 200 rounds is 400 ms in all
    // and 2 ms each.
    std::printf("form of 1,000 fields (%lld parts): %9.3f ms to encode (%.3f ms field layout, the rest the multipart body)\n",
                static_cast<long long>(fields / encodeRounds), encodeNs / 1e6 / encodeRounds,
                layoutNs / 1e6 / encodeRounds);
    std::printf("failed requests:                  %d\n", failures);
    const double ratio = bareRate / authRate;
    // Failed requests make the timings meaningless, so the run ends with its own exit code before
    // the target is checked; 1 already means that the platform did not start.
    if (failures != 0)
        return 2;
    BenchTargets targets("bench_api_service");
    // Only the authenticated path is held to a limit; the rate without a token and the encoding
    // times are just printed.
    targets.check(ratio <= 1.25, "APIService with a token at most 1.25x the bare loop's time (%.2fx)", ratio);
    return targets.exitCode();
}
