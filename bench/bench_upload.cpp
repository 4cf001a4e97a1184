// Uploads a generated file of 200 MB in parts of 5 MiB to the local platform's
// storage with the client's uploader, then has curl PUT the same bytes in the
// same parts to the same server in the same run, and prints the client's
// throughput as a ratio of curl's and the growth of the process's peak memory
// during the upload. Target: at least 0.8 of curl's throughput, under 32 MB of
// growth. The server runs on a thread of its own, so neither the client nor
// curl waits for the other's event loop; the growth still counts the part the
// server holds while it reads it.
//
//   dbus-run-session -- bash scripts/with-keyring.sh build/bin/bench_upload [megabytes] [rounds]
#include "common/services/api_service.h"
#include "common/upload/presigned_upload.h"
#include "common/upload/upload_data.h"

#include "support/api_test_support.h"
#include "support/storage_routes.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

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

// The local platform with its storage routes, served from a thread of its own.
class StorageServer
{
public:
    bool start()
    {
        m_thread.start();
        m_home.moveToThread(&m_thread);
        bool started = false;
        onServerThread([&] {
            m_platform = std::make_unique<FakePlatform>();
            if (!m_platform->start())
                return;
            StorageRoutes::Options options;
            options.multipartThreshold = 5 * 1024 * 1024;
            options.chunkSizeMb = 5;
            m_storage = std::make_unique<StorageRoutes>(*m_platform, options);
            // The server logs every request with its body; the log is emptied
            // as the upload goes, so what stays is one part in the server's hands.
            m_forget = std::make_unique<QTimer>();
            QObject::connect(m_forget.get(), &QTimer::timeout, m_platform.get(), [this] { m_platform->clearRequests(); });
            m_forget->start(20);
            m_origin = m_platform->origin();
            started = true;
        });
        return started;
    }

    ~StorageServer()
    {
        onServerThread([this] {
            m_forget.reset();
            m_storage.reset();
            m_platform.reset();
        });
        m_thread.quit();
        m_thread.wait();
    }

    QString origin() const { return m_origin; }
    QStringList faults()
    {
        QStringList out;
        onServerThread([&] { out = m_storage->faults(); });
        return out;
    }

private:
    void onServerThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_home, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_home;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<StorageRoutes> m_storage;
    std::unique_ptr<QTimer> m_forget;
    QString m_origin;
};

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

    QStandardPaths::setTestModeEnabled(true);
    StorageServer server;
    if (!server.start()) {
        out << "the local platform did not start\n";
        return 1;
    }
    qputenv("ONDRIX_PLATFORM_ORIGIN", server.origin().toUtf8());
    ApiTestSupport::storeTokens(ApiTestSupport::validJwt(), ApiTestSupport::validJwt());

    const std::optional<SelectedFile> file = UploadData::describe(path, std::nullopt);
    if (!file) {
        out << "cannot describe the test file\n";
        return 1;
    }
    // The machine may be shared: each side runs a few rounds in turn and
    // its best round counts; the memory is that of the client's first one.
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    constexpr qint64 kPart = 5 * 1024 * 1024;
    QStringList partPaths;
    {
        QFile whole(path);
        if (!whole.open(QIODevice::ReadOnly)) {
            out << "cannot read the test file\n";
            return 1;
        }
        for (int n = 1; !whole.atEnd(); ++n) {
            const QString partPath = dir.filePath(QStringLiteral("part-%1").arg(n));
            QFile part(partPath);
            if (!part.open(QIODevice::WriteOnly) || part.write(whole.read(kPart)) < 0) {
                out << "cannot write a part file\n";
                return 1;
            }
            partPaths << partPath;
        }
    }

    qint64 clientMs = std::numeric_limits<qint64>::max();
    qint64 curlMs = std::numeric_limits<qint64>::max();
    qint64 growthKb = 0;
    bool multipart = false;
    for (int round = 0; round < rounds; ++round) {
        const qint64 before = statusField("VmRSS:");
        resetPeak();
        QElapsedTimer clientTimer;
        clientTimer.start();
        const UploadOutcome outcome = QCoro::waitFor(upload(*file));
        clientMs = qMin(clientMs, qMax<qint64>(1, clientTimer.elapsed()));
        if (round == 0)
            growthKb = statusField("VmHWM:") - before;
        multipart = outcome.multipart;
        const QStringList faults = server.faults();
        if (outcome.kind != UploadOutcome::Kind::Uploaded || !faults.isEmpty()) {
            out << "the upload failed: " << outcome.message.toString() << ' ' << faults.join(QStringLiteral("; ")) << '\n';
            return 1;
        }

        // curl sends the same parts, one PUT each on one connection, to part
        // addresses the same storage signs for another object, as the client
        // does: the server's work per part is then the same for both.
        const QJsonValue signedForCurl = QCoro::waitFor(APIService::getS3SignedRequest(
            QStringLiteral("bench"), QStringLiteral("curl-%1.bin").arg(round), bytes));
        const QJsonArray curlUrls = signedForCurl.toObject().value(QLatin1String("presigned_urls")).toArray();
        if (curlUrls.size() < partPaths.size()) {
            out << "the storage signed too few parts for curl\n";
            return 1;
        }
        // No "Expect: 100-continue": the client does not wait for one either.
        QStringList curlArgs{QStringLiteral("-s"), QStringLiteral("--fail"), QStringLiteral("-H"), QStringLiteral("Expect:")};
        for (qsizetype n = 0; n < partPaths.size(); ++n)
            curlArgs << QStringLiteral("-o") << QStringLiteral("/dev/null") << QStringLiteral("-T") << partPaths.at(n)
                     << curlUrls.at(n).toString();
        QProcess curl;
        QElapsedTimer curlTimer;
        curlTimer.start();
        curl.start(QStringLiteral("curl"), curlArgs);
        curl.waitForFinished(-1);
        curlMs = qMin(curlMs, qMax<qint64>(1, curlTimer.elapsed()));
        if (curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0) {
            out << "curl failed: " << curl.readAllStandardError() << '\n';
            return 1;
        }
    }

    const double clientMBs = double(bytes) / 1e6 / (clientMs / 1000.0);
    const double curlMBs = double(bytes) / 1e6 / (curlMs / 1000.0);
    out << "file: " << megabytes << " MB in " << (multipart ? "parts of 5 MiB" : "one request") << ", best of "
        << rounds << " rounds each\n";
    out << "client: " << clientMs << " ms, " << QString::number(clientMBs, 'f', 1) << " MB/s\n";
    out << "curl:   " << curlMs << " ms, " << QString::number(curlMBs, 'f', 1) << " MB/s\n";
    out << "throughput ratio (client / curl): " << QString::number(clientMBs / curlMBs, 'f', 2) << " (target >= 0.80)\n";
    out << "peak memory growth: " << QString::number(growthKb / 1024.0, 'f', 1) << " MB (target < 32)\n";
    return 0;
}
