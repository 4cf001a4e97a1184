// Uploads a generated file of 200 MB in parts of 5 MiB, one after another,
// with the client's uploader, and has curl PUT the same bytes in the same
// parts on one connection, in turns (at least 5 rounds each). Both send to a
// storage server in a process of its own (this program started again with
// --storage-server), which reads 1 MiB at a time, drops the body and answers
// with an ETag, so neither side waits on the other's event loop and the
// benchmark's memory is the client's alone. The platform's own requests
// (presign, completion) go to the local platform on a thread of this process.
//
// Printed, each as min / median / max over the rounds: curl's MB/s, the
// client's MB/s, the client's as a share of curl's in the same round, the
// client's peak memory growth during its upload, the CPU time and voluntary
// context switches of each side, and the storage server's CPU share while
// each side sends (the server must stay well below one core to be no
// bottleneck). Target: a median share of at least 0.8 and a growth under 32 MB.
//
//   dbus-run-session -- bash scripts/with-keyring.sh build/bin/bench_upload [megabytes] [rounds]
//   ... bench_upload --short   (a few MB, two rounds, no figure checked; what CTest runs)
#include "common/services/api_service.h"
#include "common/upload/presigned_upload.h"
#include "common/upload/upload_data.h"

#include "support/api_test_support.h"
#include "support/fake_platform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kPart = 5 * 1024 * 1024;
constexpr size_t kServerBlock = 1024 * 1024;

// ---- The storage server (its own process) ---------------------------------

bool sendAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// One connection: requests one after another (keep-alive), each body read in
// blocks of up to 1 MiB into one buffer and dropped.
void serveConnection(int fd)
{
    std::vector<char> block(kServerBlock);
    std::string pending;
    long answered = 0;
    for (;;) {
        size_t headEnd;
        while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, block.data(), 64 * 1024, 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            pending.append(block.data(), size_t(n));
        }
        std::string head = pending.substr(0, headEnd);
        pending.erase(0, headEnd + 4);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        long long length = 0;
        if (const size_t at = head.find("\r\ncontent-length:"); at != std::string::npos)
            length = std::atoll(head.c_str() + at + 17);
        if (head.find("\r\nexpect: 100-continue") != std::string::npos && !sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) {
            ::close(fd);
            return;
        }
        const long long buffered = std::min<long long>(length, (long long)pending.size());
        pending.erase(0, size_t(buffered));
        long long left = length - buffered;
        while (left > 0) {
            const ssize_t n = ::recv(fd, block.data(), size_t(std::min<long long>(left, kServerBlock)), 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            left -= n;
        }
        ++answered;
        const std::string reply = "HTTP/1.1 200 OK\r\nETag: \"part-" + std::to_string(answered) + "-"
                                  + std::to_string(length) + "\"\r\nContent-Length: 0\r\n\r\n";
        if (!sendAll(fd, reply)) {
            ::close(fd);
            return;
        }
    }
}

// Prints its port, serves until its standard input closes (the benchmark ended).
int serveStorage()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return 1;
    std::printf("%d\n", int(ntohs(address.sin_port)));
    std::fflush(stdout);
    std::thread([] {
        char c;
        while (::read(0, &c, 1) > 0) {
        }
        std::_Exit(0);
    }).detach();
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd >= 0)
            std::thread(serveConnection, fd).detach();
    }
}

// ---- Measuring --------------------------------------------------------------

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

// CPU seconds (user and system) a process has used so far.
double cpuSecondsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15, the 12th and 13th after the name.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

struct Usage {
    double cpu = 0;
    long switches = 0;
    static Usage of(int who)
    {
        rusage u{};
        getrusage(who, &u);
        return {double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
                u.ru_nvcsw};
    }
    Usage operator-(const Usage &o) const { return {cpu - o.cpu, switches - o.switches}; }
};

struct Spread {
    QList<double> values;
    double max() const { return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()); }
    double median() const
    {
        QList<double> v = values;
        std::sort(v.begin(), v.end());
        const qsizetype n = v.size();
        return n == 0 ? 0 : n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
    }
    QString text(int decimals) const
    {
        if (values.isEmpty())
            return QStringLiteral("-");
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        return QStringLiteral("%1 / %2 / %3")
            .arg(*low, 0, 'f', decimals)
            .arg(median(), 0, 'f', decimals)
            .arg(*high, 0, 'f', decimals);
    }
};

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

// The local platform's presign and completion routes, served from a thread
// of its own; the part addresses it signs are the storage server's.
class Platform
{
public:
    bool start(const QString &storageOrigin)
    {
        m_thread.start();
        m_home.moveToThread(&m_thread);
        bool started = false;
        onThread([&] {
            m_platform = std::make_unique<FakePlatform>();
            if (!m_platform->start())
                return;
            m_platform->on("GET", QStringLiteral("/api/v1/s3/s3-signed-request"),
                           [this, storageOrigin](const RecordedRequest &r) {
                               const qint64 bytes = r.queryValue(QStringLiteral("file_size_mb")).toLongLong() * 1'000'000;
                               const QString id = QStringLiteral("bench-%1").arg(++m_uploads);
                               QJsonArray urls;
                               for (qint64 n = 1; (n - 1) * kPart < qMax<qint64>(bytes, 1); ++n)
                                   urls.append(QStringLiteral("%1/parts/%2/%3?X-Amz-Signature=s%3").arg(storageOrigin, id).arg(n));
                               const QString name = r.queryValue(QStringLiteral("s3_object_name"));
                               return ScriptedReply::json(QJsonObject{
                                   {"success", true},
                                   {"is_multipart_upload", true},
                                   {"presigned_urls", urls},
                                   {"upload_chunksize_mb", double(kPart / (1024 * 1024))},
                                   {"s3_upload_id", id},
                                   {"name", name},
                                   {"fields", QJsonObject{{"Content-Type", "application/octet-stream"}}},
                                   {"file_url", storageOrigin + QStringLiteral("/files/") + name},
                               });
                           });
            m_platform->on("POST", QStringLiteral("/api/v1/s3/complete-s3-multipart-upload"),
                           [this](const RecordedRequest &r) {
                               const QJsonArray parts =
                                   QJsonDocument::fromJson(r.field(QStringLiteral("uploaded_parts_list")).toUtf8()).array();
                               // Counted only when in part order, each with its ETag.
                               m_lastParts = parts.size();
                               for (qsizetype i = 0; i < parts.size(); ++i) {
                                   const QJsonObject part = parts.at(i).toObject();
                                   if (part.value(QLatin1String("PartNumber")).toInt() != i + 1
                                       || !part.value(QLatin1String("ETag")).toString().startsWith(QLatin1String("\"part-")))
                                       m_lastParts = -1;
                               }
                               return ScriptedReply::json(QJsonObject{{"success", true}});
                           });
            m_origin = m_platform->origin();
            started = true;
        });
        return started;
    }

    ~Platform()
    {
        onThread([this] { m_platform.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    QString origin() const { return m_origin; }
    void forget() { onThread([this] { m_platform->clearRequests(); }); }
    qsizetype lastParts()
    {
        qsizetype n = 0;
        onThread([&] { n = m_lastParts; });
        return n;
    }

private:
    void onThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_home, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_home;
    std::unique_ptr<FakePlatform> m_platform;
    QString m_origin;
    int m_uploads = 0;
    qsizetype m_lastParts = 0;
};

QCoro::Task<UploadOutcome> upload(SelectedFile file)
{
    auto *job = new PresignedUpload(UploadPlace::general(QStringLiteral("bench")), file);
    co_return co_await job->run();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--storage-server") == 0)
        return serveStorage();

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool shortRun = args.removeAll(QStringLiteral("--short")) > 0;
    const qint64 megabytes = args.size() > 0 ? qMax<qint64>(1, args.at(0).toLongLong()) : shortRun ? 12 : 200;
    const int rounds = args.size() > 1 ? qMax(1, args.at(1).toInt()) : shortRun ? 2 : 5;
    const qint64 bytes = megabytes * 1000 * 1000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.bin"));
    if (!dir.isValid() || !writeFile(path, bytes)) {
        out << "cannot write the test file\n";
        return 1;
    }
    // curl reads each part from a file of its own.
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

    QProcess storage;
    storage.setProgram(QCoreApplication::applicationFilePath());
    storage.setArguments({QStringLiteral("--storage-server")});
    storage.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    storage.start();
    if (!storage.waitForStarted(10000) || !storage.waitForReadyRead(10000)) {
        out << "the storage server did not start\n";
        return 1;
    }
    const int storagePort = storage.readLine().trimmed().toInt();
    const QString storageOrigin = QStringLiteral("http://127.0.0.1:%1").arg(storagePort);
    const qint64 storagePid = storage.processId();

    QStandardPaths::setTestModeEnabled(true);
    Platform platform;
    if (storagePort <= 0 || !platform.start(storageOrigin)) {
        out << "the local platform did not start\n";
        return 1;
    }
    qputenv("ONDRIX_PLATFORM_ORIGIN", platform.origin().toUtf8());
    ApiTestSupport::storeTokens(ApiTestSupport::validJwt(), ApiTestSupport::validJwt());

    const std::optional<SelectedFile> file = UploadData::describe(path, std::nullopt);
    if (!file) {
        out << "cannot describe the test file\n";
        return 1;
    }

    Spread clientRate, curlRate, ratio, growth, clientCpu, curlCpu, clientSwitches, curlSwitches, serverWithClient,
        serverWithCurl;
    for (int round = 0; round < rounds; ++round) {
        double roundClient = 0;
        double roundCurl = 0;
        // Each round the other side goes first, so neither always gets the warmer machine.
        for (int turn = 0; turn < 2; ++turn) {
            const bool clientTurn = (turn == 0) == (round % 2 == 0);
            const double serverBefore = cpuSecondsOf(storagePid);
            if (clientTurn) {
                const qint64 before = statusField("VmRSS:");
                resetPeak();
                const Usage usage = Usage::of(RUSAGE_SELF);
                QElapsedTimer timer;
                timer.start();
                const UploadOutcome outcome = QCoro::waitFor(upload(*file));
                const double seconds = qMax<qint64>(1, timer.elapsed()) / 1000.0;
                const Usage used = Usage::of(RUSAGE_SELF) - usage;
                growth.values << (statusField("VmHWM:") - before) / 1024.0;
                if (outcome.kind != UploadOutcome::Kind::Uploaded || !outcome.multipart
                    || platform.lastParts() != partPaths.size()) {
                    out << "the upload failed: " << outcome.message.toString() << '\n';
                    return 1;
                }
                roundClient = double(bytes) / 1e6 / seconds;
                clientCpu.values << used.cpu;
                clientSwitches.values << double(used.switches);
                serverWithClient.values << 100 * (cpuSecondsOf(storagePid) - serverBefore) / seconds;
                platform.forget();
            } else {
                // One PUT per part on one connection; no "Expect: 100-continue",
                // which the client does not wait for either.
                QStringList curlArgs{QStringLiteral("-s"), QStringLiteral("--fail"), QStringLiteral("-H"),
                                     QStringLiteral("Expect:")};
                for (qsizetype n = 0; n < partPaths.size(); ++n)
                    curlArgs << QStringLiteral("-o") << QStringLiteral("/dev/null") << QStringLiteral("-T")
                             << partPaths.at(n)
                             << QStringLiteral("%1/parts/curl-%2/%3").arg(storageOrigin).arg(round).arg(n + 1);
                QProcess curl;
                const Usage usage = Usage::of(RUSAGE_CHILDREN);
                QElapsedTimer timer;
                timer.start();
                curl.start(QStringLiteral("curl"), curlArgs);
                curl.waitForFinished(-1);
                const double seconds = qMax<qint64>(1, timer.elapsed()) / 1000.0;
                const Usage used = Usage::of(RUSAGE_CHILDREN) - usage;
                if (curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0) {
                    out << "curl failed: " << curl.readAllStandardError() << '\n';
                    return 1;
                }
                roundCurl = double(bytes) / 1e6 / seconds;
                curlCpu.values << used.cpu;
                curlSwitches.values << double(used.switches);
                serverWithCurl.values << 100 * (cpuSecondsOf(storagePid) - serverBefore) / seconds;
            }
        }
        clientRate.values << roundClient;
        curlRate.values << roundCurl;
        ratio.values << roundClient / roundCurl;
    }
    storage.closeWriteChannel();
    storage.waitForFinished(5000);

    out << "file: " << megabytes << " MB in " << partPaths.size() << " parts of 5 MiB, one after another; " << rounds
        << " rounds, each side in turn (min / median / max)\n";
    out << "curl MB/s:                    " << curlRate.text(1) << '\n';
    out << "client MB/s:                  " << clientRate.text(1) << '\n';
    out << "ratio (client / curl):        " << ratio.text(2) << " (target: median >= 0.80)\n";
    out << "client peak memory growth MB: " << growth.text(1) << " (target: max < 32)\n";
    out << "CPU s, client process:        " << clientCpu.text(2) << '\n';
    out << "CPU s, curl:                  " << curlCpu.text(2) << '\n';
    out << "voluntary switches, client:   " << clientSwitches.text(0) << '\n';
    out << "voluntary switches, curl:     " << curlSwitches.text(0) << '\n';
    out << "storage server CPU %, curl:   " << serverWithCurl.text(0) << '\n';
    out << "storage server CPU %, client: " << serverWithClient.text(0) << '\n';
    if (shortRun) {
        out << "short run: no figure checked\n";
        return 0;
    }
    const bool met = ratio.median() >= 0.8 && growth.max() < 32;
    out << "target " << (met ? "met" : "MISSED") << '\n';
    if (serverWithCurl.median() > 80)
        out << "note: the storage server used most of a core while curl sent; it may have held curl back\n";
    return met ? 0 : 3;
}
