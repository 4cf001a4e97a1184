// Uploads a generated file of 200 MB in parts of 5 MiB to the local platform's
// storage with the client's uploader, then has curl PUT the same bytes in the
// same parts to the same server in the same run, and prints the client's
// throughput as a ratio of curl's and the growth of the process's peak memory
// during the upload. Target: at least 0.8 of curl's throughput, under 32 MB of
// growth. The server runs in the same process and on the same thread as the
// client, so the client's time also holds the server's reading of every part
// (curl's runs beside it), and the growth counts the part the server holds.
//
//   dbus-run-session -- bash scripts/with-keyring.sh build/bin/bench_upload [megabytes]
#include "common/services/api_service.h"
#include "common/upload/presigned_upload.h"
#include "common/upload/upload_data.h"

#include "support/api_test_support.h"
#include "support/storage_routes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// The process's resident size now and its peak, in kB (Linux).
qint64 statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Lets the peak start again from what is resident now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool writeFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 131 + 7) & 0xff);
    for (qint64 written = 0; written < bytes; written += block.size()) {
        if (file.write(block.constData(), qMin<qint64>(block.size(), bytes - written)) < 0)
            return false;
    }
    return true;
}

QCoro::Task<UploadOutcome> upload(SelectedFile file)
{
    auto *job = new PresignedUpload(UploadPlace::general(QStringLiteral("bench")), file);
    co_return co_await job->run();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const qint64 bytes = megabytes * 1000 * 1000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.bin"));
    if (!dir.isValid() || !writeFile(path, bytes)) {
        out << "cannot write the test file\n";
        return 1;
    }

    FakePlatform platform;
    if (!ApiTestSupport::startPlatform(platform)) {
        out << "the local platform did not start\n";
        return 1;
    }
    StorageRoutes::Options options;
    options.multipartThreshold = 5 * 1024 * 1024;
    options.chunkSizeMb = 5;
    StorageRoutes storage(platform, options);
    ApiTestSupport::storeTokens(ApiTestSupport::validJwt(), ApiTestSupport::validJwt());
    // The server logs every request with its body; the log is emptied as the
    // upload goes, so what stays is the client's (and one part in the server's hands).
    QTimer forget;
    QObject::connect(&forget, &QTimer::timeout, &platform, [&platform] { platform.clearRequests(); });
    forget.start(20);

    const std::optional<SelectedFile> file = UploadData::describe(path, std::nullopt);
    if (!file) {
        out << "cannot describe the test file\n";
        return 1;
    }
    const qint64 before = statusField("VmRSS:");
    resetPeak();
    QElapsedTimer clientTimer;
    clientTimer.start();
    const UploadOutcome outcome = QCoro::waitFor(upload(*file));
    const qint64 clientMs = qMax<qint64>(1, clientTimer.elapsed());
    const qint64 peak = statusField("VmHWM:");
    if (outcome.kind != UploadOutcome::Kind::Uploaded || !storage.faults().isEmpty()) {
        out << "the upload failed: " << outcome.message.toString() << ' ' << storage.faults().join(QStringLiteral("; ")) << '\n';
        return 1;
    }

    // curl sends the same parts, one PUT each on one connection, to part
    // addresses the same storage signs for a second object, as the client
    // does: the server's work per part is then the same for both.
    const QJsonValue signedForCurl = QCoro::waitFor(
        APIService::getS3SignedRequest(QStringLiteral("bench"), QStringLiteral("curl.bin"), bytes));
    const QJsonArray curlUrls = signedForCurl.toObject().value(QLatin1String("presigned_urls")).toArray();
    // No "Expect: 100-continue": the client does not wait for one either.
    QStringList curlArgs{QStringLiteral("-s"), QStringLiteral("--fail"), QStringLiteral("-H"), QStringLiteral("Expect:")};
    {
        QFile whole(path);
        if (!whole.open(QIODevice::ReadOnly)) {
            out << "cannot read the test file\n";
            return 1;
        }
        constexpr qint64 kPart = 5 * 1024 * 1024;
        for (int n = 1; !whole.atEnd(); ++n) {
            if (n > curlUrls.size()) {
                out << "the storage signed too few parts for curl\n";
                return 1;
            }
            const QString partPath = dir.filePath(QStringLiteral("part-%1").arg(n));
            QFile part(partPath);
            if (!part.open(QIODevice::WriteOnly) || part.write(whole.read(kPart)) < 0) {
                out << "cannot write a part file\n";
                return 1;
            }
            curlArgs << QStringLiteral("-o") << QStringLiteral("/dev/null") << QStringLiteral("-T") << partPath
                     << curlUrls.at(n - 1).toString();
        }
    }
    QProcess curl;
    QElapsedTimer curlTimer;
    curlTimer.start();
    curl.start(QStringLiteral("curl"), curlArgs);
    // The server answers on this thread: the loop runs until curl is done.
    while (curl.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const qint64 curlMs = qMax<qint64>(1, curlTimer.elapsed());
    if (curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0) {
        out << "curl failed: " << curl.readAllStandardError() << '\n';
        return 1;
    }

    const double clientMBs = double(bytes) / 1e6 / (clientMs / 1000.0);
    const double curlMBs = double(bytes) / 1e6 / (curlMs / 1000.0);
    out << "file: " << megabytes << " MB in " << (outcome.multipart ? "parts of 5 MiB" : "one request") << '\n';
    out << "client: " << clientMs << " ms, " << QString::number(clientMBs, 'f', 1) << " MB/s\n";
    out << "curl:   " << curlMs << " ms, " << QString::number(curlMBs, 'f', 1) << " MB/s\n";
    out << "throughput ratio (client / curl): " << QString::number(clientMBs / curlMBs, 'f', 2) << " (target >= 0.80)\n";
    out << "peak memory growth: " << QString::number((peak - before) / 1024.0, 'f', 1) << " MB (target < 32)\n";
    return 0;
}
