// The storage PUTs of an upload on their worker thread, against a storage
// server of a few lines that can answer, hold its reply or stop reading:
// the body from the file's range, the ETag of the last reply, one connection
// for the parts, cancel and the time-out in every state, the session's cancel
// token, and a file that went away.
#include "support/test_registry.h"
#include "common/services/api_service.h"
#include "common/upload/presigned_upload.h"
#include "common/upload/storage_put.h"
#include "common/upload/upload_data.h"
#include "common/upload/upload_progress_list.h"

#include "support/api_test_support.h"
#include "support/storage_routes.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace ApiTestSupport;

namespace {
// The i / 1021 term breaks the 256-byte period that i * 7 alone would have: byte 0 is 0, but byte
// 1024 is (7168 + 1) & 0xff = 1. A range read from the wrong place therefore differs from the
// expected one even when the error is a round block size.
QByteArray filePattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 1021) & 0xff);
    return bytes;
}

// Storage on loopback: reads each request whole and answers as told.
class TinyStorage : public QObject {
public:
    enum class Mode {
        Answer,    // answers at once
        Hold,      // reads the body, never answers
        StopRead,  // reads the head, then no more of the body
    };
    // Set this before the client connects: the small receive buffer of StopRead is given to a
    // socket only when it is accepted.
    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray extraHead;      // more header lines of the answer, each ending "\r\n"
    QByteArray body;
    bool interimFirst = false; // "100 Continue" before the answer
    QList<QByteArray> heads;   // every request head, lower case
    // An entry is added once the whole announced length has arrived, so a request cut short leaves
    // its head in heads and nothing here.
    QList<QByteArray> bodies;
    int connections = 0;

    // No port is given, so the system picks a free one and url() asks the server for it. That
    // makes start() a precondition of url().
    bool start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied each time.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                // The parse state belongs to the connection, not to the server: the lambda shares
                // ownership of it, and a half-read request on one socket can't mix with another.
                auto state = std::make_shared<Conn>();
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, state] { read(socket, *state); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                if (mode == Mode::StopRead) {
                    // A small window, so the sender soon has nowhere to put the body.
                    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16 * 1024);
                    // Qt's own read buffer has no limit by default and would go on draining the
                    // system's. With a limit the unread bytes stay in the system's buffer and the
                    // sender is held up.
                    socket->setReadBufferSize(16 * 1024);
                }
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    // The path is filled in last, because it may hold text such as %2F, which a further arg()
    // would take for a place marker.
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    // What one connection keeps between two readyRead signals: buffer holds bytes not yet used,
    // left the body bytes still to come, received the body so far.
    struct Conn {
        QByteArray buffer;
        bool inBody = false;
        qint64 left = 0;
        QByteArray received;
    };
    // Works through the buffer in a loop of head, body and reply, and returns when more bytes are
    // needed. One call may see half a head or the end of one request and the start of the next.
    void read(QTcpSocket *socket, Conn &c)
    {
        // Bytes after the head are left in the socket on purpose; reading them would open the
        // window again.
        if (mode == Mode::StopRead && c.inBody)
            return;
        c.buffer += socket->readAll();
        for (;;) {
            if (!c.inBody) {
                const qsizetype end = c.buffer.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = c.buffer.left(end).toLower();
                c.buffer.remove(0, end + 4);
                heads << head;
                const qsizetype at = head.indexOf("\r\ncontent-length:");
                // 17 is the length of the searched text with its leading line break. For
                // "\r\ncontent-length: 1000\r\n" the cut gives " 1000", trimmed to 1000. The line
                // end is searched from at + 2, past the break that opens the match. Without the
                // header the body counts as empty.
                c.left = at < 0 ? 0 : head.mid(at + 17, head.indexOf("\r\n", at + 2) - at - 17).trimmed().toLongLong();
                c.inBody = true;
                c.received.clear();
                if (mode == Mode::StopRead)
                    return;
            }
            // Takes no more than the body still lacks, so bytes of a following request stay in the
            // buffer for the next round.
            const qint64 take = qMin<qint64>(c.left, c.buffer.size());
            c.received += c.buffer.left(take);
            c.buffer.remove(0, take);
            c.left -= take;
            if (c.left > 0)
                return;
            bodies << c.received;
            c.inBody = false;
            // The body is already recorded here, which lets a test wait for bodies to fill and
            // know that the client now awaits its reply.
            if (mode == Mode::Hold)
                return;
            QByteArray reply;
            if (interimFirst)
                reply += "HTTP/1.1 100 Continue\r\n\r\n";
            // The length tells the client where the reply ends without the connection being
            // closed, and so the connection can carry the next part.
            reply += "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + extraHead
                     + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
            socket->write(reply);
        }
    }

    QTcpServer m_server;
};
} // namespace

class TestStoragePut : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void bodyComesFromTheRangeAndTheLastReplyCounts_data();
    void bodyComesFromTheRangeAndTheLastReplyCounts();
    void partsShareOneConnection();
    void stopsInEveryState_data();
    void stopsInEveryState();
    void fileThatWentAwaySendsNothing();
    void sessionCancelTokenStopsTheUpload();

private:
    QString writeFile(qint64 size);
    StoragePut::Request request(const QUrl &url, qint64 offset, qint64 length) const;

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<TinyStorage> m_storage;
};

// The shared file has 3145851 bytes. The odd 123 at the end is what fileThatWentAwaySendsNothing
// relies on for a range that starts inside the file and runs past its end.
void TestStoragePut::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = writeFile(3 * 1024 * 1024 + 123);
}

// Runs before each data row too, so heads, bodies and connections start empty and the counts below
// are those of one row.
void TestStoragePut::init()
{
    m_storage = std::make_unique<TinyStorage>();
    QVERIFY(m_storage->start());
}

// The size makes the name, so a second call with the same size rewrites the same file. A failure
// ends the run with qFatal, as QVERIFY returns without a value and can't stand in a function that
// returns one.
QString TestStoragePut::writeFile(qint64 size)
{
    const QString path = m_dir.filePath(QStringLiteral("body-%1.bin").arg(size));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(filePattern(size)) != size)
        qFatal("cannot write the test file");
    return path;
}

StoragePut::Request TestStoragePut::request(const QUrl &url, qint64 offset, qint64 length) const
{
    StoragePut::Request r;
    r.url = url;
    r.headers.append(qMakePair(QByteArray("content-type"), QByteArray("audio/flac")));
    r.path = m_path;
    r.offset = offset;
    r.length = length;
    return r;
}

// The expected ETag keeps its quotes but loses the blanks around it; the header's name may have
// any case, the first of two counts, and 201 is as good as 200.
void TestStoragePut::bodyComesFromTheRangeAndTheLastReplyCounts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("interim");
    QTest::addColumn<QByteArray>("extraHead");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("etag");

    QTest::newRow("answered") << 200 << false << QByteArray("ETag: \"abc\"\r\n") << true << QByteArray("\"abc\"");
    QTest::newRow("after 100 Continue") << 200 << true << QByteArray("eTaG:  \"def\" \r\n") << true
                                        << QByteArray("\"def\"");
    QTest::newRow("first of two etags") << 201 << false << QByteArray("ETag: \"one\"\r\nETag: \"two\"\r\n") << true
                                        << QByteArray("\"one\"");
    QTest::newRow("refused with a message") << 403 << false << QByteArray("Content-Type: application/json\r\n")
                                            << false << QByteArray();
}

void TestStoragePut::bodyComesFromTheRangeAndTheLastReplyCounts()
{
    QFETCH(int, status);
    QFETCH(bool, interim);
    QFETCH(QByteArray, extraHead);
    QFETCH(bool, ok);
    QFETCH(QByteArray, etag);
    m_storage->status = status;
    m_storage->interimFirst = interim;
    m_storage->extraHead = extraHead;
    // Sent in the accepted rows as well, so the reply's text is checked for success and refusal
    // alike.
    m_storage->body = R"({"message":"Access denied"})";

    // A range that crosses the worker's block size and ends before the file does.
    const qint64 offset = 1000;
    const qint64 length = StoragePut::kBlockBytes + 5000;
    StoragePut put;
    qint64 lastProgress = 0;
    connect(&put, &StoragePut::progress, this, [&](qint64 sent) {
        // A failed QVERIFY leaves only this lambda, but it still marks the test as failed. Equal
        // values are allowed, smaller ones are not.
        QVERIFY(sent >= lastProgress);
        lastProgress = sent;
    });
    const StoragePut::Result r = await(put.put(request(m_storage->url(QStringLiteral("/parts/7?X-Amz-Signature=a%2Fb")), offset, length)));

    QCOMPARE(r.ok(), ok);
    QCOMPARE(r.status, status);
    QCOMPARE(r.etag, etag);
    QVERIFY(!r.cancelled && !r.timedOut && !r.unreadable);
    QCOMPARE(r.body, m_storage->body);
    QCOMPARE(m_storage->bodies.size(), 1);
    // The expected bytes are computed from the pattern again rather than read from the file, so an
    // error in reading can't hide on both sides.
    QCOMPARE(m_storage->bodies.first(), filePattern(offset + length).mid(offset));
    QCOMPARE(lastProgress, length);
    const QByteArray head = m_storage->heads.first();
    // The server lowers the head, hence the small letters. The escape has to arrive as %2f:
    // decoded to a slash, it would no longer be the address that was signed.
    QVERIFY(head.startsWith("put /parts/7?x-amz-signature=a%2fb http/1.1"));
    QVERIFY(head.contains("\r\ncontent-type: audio/flac"));
    QVERIFY(head.contains("\r\ncontent-length: " + QByteArray::number(length)));
    // Nothing but the signed headers and the transport's own.
    QVERIFY(!head.contains("authorization"));
    QVERIFY(!head.contains("cookie"));
    // With an Expect header the client would hold the body back until the server agrees or a delay
    // runs out.
    QVERIFY(!head.contains("expect:"));
}

// The same StoragePut sends three ranges one after the other, each awaited before the next. The
// third covers bytes 2000 to 2999.
void TestStoragePut::partsShareOneConnection()
{
    m_storage->extraHead = "ETag: \"p\"\r\n";
    StoragePut put;
    for (int i = 0; i < 3; ++i) {
        const StoragePut::Result r = await(put.put(request(m_storage->url(QStringLiteral("/p/%1").arg(i)), i * 1000, 1000)));
        QVERIFY(r.ok());
    }
    QCOMPARE(m_storage->bodies.size(), 3);
    QCOMPARE(m_storage->bodies.at(2), filePattern(3000).mid(2000));
    QCOMPARE(m_storage->connections, 1);
}

// Two server modes times two ways to stop: Hold stops the client after its body is out, StopRead
// in the middle of it.
void TestStoragePut::stopsInEveryState_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancel while the reply is awaited") << int(TinyStorage::Mode::Hold) << true;
    QTest::newRow("cancel while the body is refused") << int(TinyStorage::Mode::StopRead) << true;
    QTest::newRow("time-out while the reply is awaited") << int(TinyStorage::Mode::Hold) << false;
    QTest::newRow("time-out while the body is refused") << int(TinyStorage::Mode::StopRead) << false;
}

void TestStoragePut::stopsInEveryState()
{
    QFETCH(int, mode);
    QFETCH(bool, cancel);
    m_storage->mode = TinyStorage::Mode(mode);
    StoragePut put;
    // Larger than what the sockets between the two can hold.
    static const QString large = writeFile(24 * 1024 * 1024);
    StoragePut::Request r = request(m_storage->url(QStringLiteral("/held")), 0, 24 * 1024 * 1024);
    r.path = large;
    // In the cancel rows the time-out lies far beyond the test's own 10 s waits, so it can't end
    // the request first; the other rows let 300 ms run out.
    r.stallTimeoutMs = cancel ? 600'000 : 300;
    qint64 sent = 0;
    connect(&put, &StoragePut::progress, this, [&sent](qint64 bytes) { sent = bytes; });
    std::optional<StoragePut::Result> result;
    // The lambda is kept in a variable because the coroutine uses its captures after it has been
    // suspended. Its task is dropped, and result shows when it has ended.
    auto running = [&]() -> QCoro::Task<void> { result = co_await put.put(r); };
    running();
    // Waiting for the head makes sure that the request is under way, so that cancel() meets it in
    // the wanted state and not before it was sent.
    QTRY_COMPARE_WITH_TIMEOUT(m_storage->heads.size(), 1, 10000);
    if (m_storage->mode == TinyStorage::Mode::Hold)
        QTRY_COMPARE_WITH_TIMEOUT(m_storage->bodies.size(), 1, 10000);
    if (cancel)
        put.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
    // Refused: the body stopped part of the way.
    if (m_storage->mode == TinyStorage::Mode::StopRead)
        QVERIFY(sent < r.length);
    QCOMPARE(result->cancelled, cancel);
    QCOMPARE(result->timedOut, !cancel);
    QVERIFY(!result->ok());
    // The stopped request is not sent again.
    QCOMPARE(m_storage->heads.size(), 1);
}

// The first range starts at 3145728, where the file has 123 bytes left of the 1000 asked for; the
// second names a file that doesn't exist. No head reaches the server, so both are found out before
// anything is sent.
void TestStoragePut::fileThatWentAwaySendsNothing()
{
    StoragePut put;
    StoragePut::Request beyond = request(m_storage->url(QStringLiteral("/x")), 3 * 1024 * 1024, 1000);
    const StoragePut::Result r = await(put.put(beyond));
    QVERIFY(r.unreadable);
    QVERIFY(!r.ok());
    StoragePut::Request missing = request(m_storage->url(QStringLiteral("/x")), 0, 10);
    missing.path = m_dir.filePath(QStringLiteral("gone.bin"));
    QVERIFY(await(put.put(missing)).unreadable);
    QVERIFY(m_storage->heads.isEmpty());
}

void TestStoragePut::sessionCancelTokenStopsTheUpload()
{
    FakePlatform platform;
    QVERIFY(startPlatform(platform));
    resetSession(platform);
    storeTokens(validJwt("access"), validJwt("refresh"));
    StorageRoutes routes(platform);
    routes.options().stalledPart = 1;
    UploadProgressListModel list;

    const QString path = writeFile(6 * 1024 * 1024);
    std::optional<SelectedFile> file = UploadData::describe(path, std::nullopt);
    QVERIFY(file);
    file->storageName = QStringLiteral("1700000000000009.mp4");
    auto *upload = new PresignedUpload(UploadPlace::general(QStringLiteral("gallery-visuals")), *file);
    upload->setProgressList(&list);
    std::optional<UploadOutcome> out;
    auto running = [&]() -> QCoro::Task<void> { out = co_await upload->run(); };
    running();
    // The token is cancelled only once a request is held, otherwise the upload might not have
    // reached storage yet.
    QVERIFY(platform.waitForHeld(1, 10000));
    APIService::getSharedDioCancelToken()->cancel(QStringLiteral("signed out"));
    QTRY_VERIFY_WITH_TIMEOUT(out.has_value(), 10000);
    // Not the row's own cancel: the row stays and shows the failure.
    QCOMPARE(out->kind, UploadOutcome::Kind::Failed);
    QCOMPARE(list.entry(out->uploadIndex)->statusText(), QStringLiteral("Failed"));
    QCOMPARE(routes.abortedUploads().size(), 1);
    // Released after the checks, so the upload can't have ended because of a late answer to the
    // held request.
    platform.releaseHeld();
}

ONDRIX_TEST_GUILESS_MAIN(TestStoragePut)
#include "tst_storage_put.moc"
