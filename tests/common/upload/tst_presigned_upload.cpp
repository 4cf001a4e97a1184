// Files into storage through presigned requests, against the fake platform's
// storage: parts, completion, abort, cancel, time-outs and the song reports.
#include "support/test_registry.h"
#include "common/services/api_service.h"
#include "common/services/standard_storage_service.h"
#include "common/upload/presigned_upload.h"
#include "common/upload/upload_data.h"
#include "common/upload/upload_progress_list.h"

#include "support/api_test_support.h"
#include "support/storage_routes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

using namespace ApiTestSupport;
using Kind = UploadOutcome::Kind;

namespace {
// The 64-bit type matters in the data tables: a row streams 10 * kMiB straight into a qint64
// column, and QTest takes only a value of the column's own type.
constexpr qint64 kMiB = 1024 * 1024;

// Test bytes whose value depends on their place, so that swapped or shifted parts do not go
// unseen. The i * 31 term alone repeats every 256 bytes; i / 4093 adds one more every 4093 bytes.
// At offset 253 the first 5 MiB part holds 163, while the second holds 164.
QByteArray pattern(qint64 size)
{
    // Left unfilled because the loop writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 4093) & 0xff);
    return bytes;
}
} // namespace

// Uploads run as real PresignedUpload tasks against one fake platform that lives for the whole
// class, while its storage routes and the progress list are made anew for each run. A test sets
// faults through the storage options before it starts a task, then checks four sides: the outcome,
// the requests the platform recorded, what the storage kept or aborted, and the row in the list.
// Song uploads add a fifth, the pending failure reports in the preferences.
class TestPresignedUpload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // QTest calls a slot ending in _data first and then runs the slot of the same name once per
    // row, with init() and cleanup() around each row.
    void partArithmetic_data();
    void partArithmetic();
    void presignPartSizeAsSent_data();
    void presignPartSizeAsSent();
    void multipartUploadSendsEachPartOnceAndCompletes();
    void spareAddressFromWholeMegabytesIsLeftUnused();
    void singleUploadHeaders_data();
    void singleUploadHeaders();
    void failures_data();
    void failures();
    void stalledPartTimesOut();
    void cancelStopsThePartAbortsAndReports();
    void cancelEndsAPresignThatIsNeverAnswered_data();
    void cancelEndsAPresignThatIsNeverAnswered();
    void storageGetsNoTokenOrCookie();
    void unreportedSongsAreReportedAtTheNextStart();
    void finishedSongLeavesTheDiskRecordBeforeItShowsDone_data();
    void finishedSongLeavesTheDiskRecordBeforeItShowsDone();
    void progressListKeepsExactFiguresAndCoalesces();
    void rowsAreFoundByAGrowingIndex();

private:
    SelectedFile writeFile(qint64 size, const QString &storageName);
    UploadOutcome upload(const UploadPlace &place, const SelectedFile &file);

    // Declared before the storage routes that are built on it, so it is destroyed after them.
    FakePlatform m_platform;
    std::unique_ptr<StorageRoutes> m_storage;
    std::unique_ptr<UploadProgressListModel> m_list;
    QTemporaryDir m_dir;
};

// Runs once. The short notify interval holds for every test here, and lets the ones that wait for
// a coalesced dataChanged finish quickly.
void TestPresignedUpload::initTestCase()
{
    QVERIFY(startPlatform(m_platform));
    QVERIFY(m_dir.isValid());
    UploadProgressListModel::setNotifyIntervalMs(10);
}

// Runs before each test and each data row. Fresh storage routes carry no fault options, stored
// objects or failed songs over from the last run, and a fresh list numbers its rows from 0 again.
void TestPresignedUpload::init()
{
    resetSession(m_platform);
    storeTokens(validJwt("access"), validJwt("refresh"));
    m_storage = std::make_unique<StorageRoutes>(m_platform);
    m_list = std::make_unique<UploadProgressListModel>();
    // The time-out is a static setting, so the 300 ms that stalledPartTimesOut() chooses would
    // otherwise stay in force for the tests after it.
    PresignedUpload::setPartTimeoutMs(60'000);
}

// Runs after a failed test as well, so replies that a test left held are let go before the next
// one starts on the same platform.
void TestPresignedUpload::cleanup()
{
    m_platform.releaseHeld();
    m_list.reset();
}

// Writes a patterned file and describes it as if the user had picked it. Failures end the program
// through qFatal because QVERIFY returns without a value, which a function with a result cannot
// do.
SelectedFile TestPresignedUpload::writeFile(qint64 size, const QString &storageName)
{
    const QString path = m_dir.filePath(storageName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pattern(size)) != size)
        qFatal("cannot write the test file");
    // Closing flushes the buffered bytes, so that describe() finds the full size on disk.
    file.close();
    std::optional<SelectedFile> picked = UploadData::describe(path, std::nullopt);
    if (!picked)
        qFatal("cannot describe the test file");
    // A fixed name replaces the one describe() chose, so that tests can foretell the object's
    // address.
    picked->storageName = storageName;
    return *picked;
}

// Runs one upload to its end and returns the outcome. The task is not deleted here: it goes away
// by itself once it has ended, which unreportedSongsAreReportedAtTheNextStart() observes through a
// QPointer.
UploadOutcome TestPresignedUpload::upload(const UploadPlace &place, const SelectedFile &file)
{
    auto *task = new PresignedUpload(place, file);
    task->setProgressList(m_list.get());
    return await(task->run());
}

// Each row gives a file size in bytes, a part size in MiB and a number of addresses. In the
// remainder row two parts of 5,242,880 bytes leave 14,240 of the 10,500,000 for the third.
void TestPresignedUpload::partArithmetic_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("chunkMb");
    QTest::addColumn<int>("urls");
    QTest::addColumn<QList<qint64>>("lengths"); // empty: refused

    QTest::newRow("exact multiple") << 10 * kMiB << qint64(5) << 2 << QList<qint64>{5 * kMiB, 5 * kMiB};
    QTest::newRow("remainder") << qint64(10'500'000) << qint64(5) << 3
                               << QList<qint64>{5'242'880, 5'242'880, 14'240};
    QTest::newRow("one short part") << qint64(10) << qint64(5) << 1 << QList<qint64>{10};
    // 10,400,000 bytes are told as 11 megabytes, which span three parts.
    QTest::newRow("spare url from whole megabytes") << qint64(10'400'000) << qint64(5) << 3
                                                    << QList<qint64>{5'242'880, 5'157'120};
    // The same file with exactly the two addresses its bytes need. One spare is accepted in the
    // row above, two are refused in the row below.
    QTest::newRow("no spare url") << qint64(10'400'000) << qint64(5) << 2 << QList<qint64>{5'242'880, 5'157'120};
    QTest::newRow("two spare urls") << qint64(10'400'000) << qint64(5) << 4 << QList<qint64>{};
    QTest::newRow("too few urls") << qint64(10'500'000) << qint64(5) << 2 << QList<qint64>{};
    // One address more than needed, as in the accepted spare row, yet refused: 11 whole megabytes
    // at 5 each make three parts, just as the bytes do, so rounding up does not account for a
    // fourth.
    QTest::newRow("too many urls") << qint64(10'500'000) << qint64(5) << 4 << QList<qint64>{};
    QTest::newRow("part size 0") << qint64(10'500'000) << qint64(0) << 3 << QList<qint64>{};
    QTest::newRow("negative part size") << qint64(10'500'000) << qint64(-5) << 3 << QList<qint64>{};
    QTest::newRow("no urls") << qint64(10'500'000) << qint64(5) << 0 << QList<qint64>{};
    // Part sizes whose bytes do not fit in 64 bits: 2^44 MiB wrapped to 0
    // (a division by zero), 2^43 MiB to a part of -2^63 bytes.
    QTest::newRow("2^44 MiB parts") << qint64(10'500'000) << (qint64(1) << 44) << 1 << QList<qint64>{};
    QTest::newRow("2^43 MiB parts") << qint64(10'500'000) << (qint64(1) << 43) << 1 << QList<qint64>{};
    QTest::newRow("largest MiB count") << qint64(10'500'000) << std::numeric_limits<qint64>::max() << 1
                                       << QList<qint64>{};
    // The largest part size that fits: one part holds the file.
    QTest::newRow("largest part that fits") << qint64(10'500'000) << (std::numeric_limits<qint64>::max() >> 20) << 1
                                            << QList<qint64>{10'500'000};
    // The part size is 2^43 - 1 MiB, or 2^63 - 2^20 bytes. Counting parts by adding the part size
    // less one to the file size would overflow here, since 2^53 is far more than the 2^20 left
    // below the limit.
    QTest::newRow("largest part, huge file") << (qint64(1) << 53) << (std::numeric_limits<qint64>::max() >> 20) << 1
                                             << QList<qint64>{qint64(1) << 53};
}

void TestPresignedUpload::partArithmetic()
{
    QFETCH(qint64, size);
    QFETCH(qint64, chunkMb);
    QFETCH(int, urls);
    QFETCH(QList<qint64>, lengths);
    const PartPlanResult plan = planParts(size, chunkMb, urls);
    // An empty list of lengths stands for a refusal. The plan must then hold no parts at all,
    // besides its error text, so that a caller has nothing to send.
    if (lengths.isEmpty()) {
        QVERIFY(!plan.ok());
        QVERIFY(plan.parts.isEmpty());
        QVERIFY(plan.error.startsWith(QLatin1String("The upload could not start")));
        return;
    }
    QVERIFY2(plan.ok(), qPrintable(plan.error));
    qint64 offset = 0;
    QCOMPARE(plan.parts.size(), lengths.size());
    for (int i = 0; i < lengths.size(); ++i) {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(plan.parts.at(i), (PartPlan{offset, lengths.at(i)}));
        offset += lengths.at(i);
    }
    // The offset is summed from the expected lengths, so this checks that the row's own figures
    // add up to the file size.
    QCOMPARE(offset, size);
}

// The part size is the platform's number or its digits as text; anything
// else is no size, so the upload stops before a part is sent.
void TestPresignedUpload::presignPartSizeAsSent_data()
{
    // Reading and judging are separate steps: numbers outside the range are pinned to the nearest
    // 64-bit limit here, and digits for 2^44 are read exactly. It is planParts() that refuses such
    // sizes, as the rows of partArithmetic_data() show.
    QTest::addColumn<QJsonValue>("sent");
    QTest::addColumn<std::optional<qint64>>("read");
    QTest::newRow("a number") << QJsonValue(5) << std::optional<qint64>(5);
    QTest::newRow("digits as text") << QJsonValue("5") << std::optional<qint64>(5);
    QTest::newRow("a fraction: its whole megabytes") << QJsonValue(5.5) << std::optional<qint64>(5);
    QTest::newRow("past 64 bits: out of range") << QJsonValue(1e300) << std::optional<qint64>(std::numeric_limits<qint64>::max());
    QTest::newRow("far below 0") << QJsonValue(-1e300) << std::optional<qint64>(std::numeric_limits<qint64>::min());
    QTest::newRow("2^44 as digits") << QJsonValue("17592186044416") << std::optional<qint64>(qint64(1) << 44);
    QTest::newRow("a text that is no number") << QJsonValue("five") << std::optional<qint64>();
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<qint64>();
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << std::optional<qint64>();
}

void TestPresignedUpload::presignPartSizeAsSent()
{
    QFETCH(QJsonValue, sent);
    QFETCH(std::optional<qint64>, read);
    // The number 7 sits between two addresses to show that it is dropped without disturbing the
    // order of the others.
    QJsonObject reply{{"is_multipart_upload", true}, {"presigned_urls", QJsonArray{"http://a/1", 7, "http://a/2"}}};
    // An undefined value leaves the key out, which makes the absent row a different reply from the
    // one that carries an explicit null.
    if (!sent.isUndefined())
        reply.insert("upload_chunksize_mb", sent);
    const PresignReply presign = PresignReply::fromJson(reply);
    QVERIFY(presign.multipart);
    QCOMPARE(presign.chunkSizeMb, read);
    // An address that is no text is no address.
    QCOMPARE(presign.partUrls, QStringList({"http://a/1", "http://a/2"}));
}

// The plain path through a multipart upload: presign, three parts, completion, and no abort. The
// size of 10,500,000 bytes is announced as 11 megabytes, rounded up.
void TestPresignedUpload::multipartUploadSendsEachPartOnceAndCompletes()
{
    const SelectedFile file = writeFile(10'500'000, QStringLiteral("1700000000000000.flac"));
    const UploadOutcome out = upload(UploadPlace::general(QStringLiteral("gallery-visuals")), file);

    QCOMPARE(out.kind, Kind::Uploaded);
    QVERIFY(out.multipart);
    QCOMPARE(m_storage->faults(), QStringList());
    QCOMPARE(m_platform.lastRequest(QStringLiteral("/api/v1/s3/s3-signed-request")).queryValue("file_size_mb"),
             QStringLiteral("11"));
    // Requests are listed as they were recorded, so joining the three bodies below also proves
    // that the parts went out in file order.
    const QList<RecordedRequest> puts = [&] {
        QList<RecordedRequest> list;
        for (const RecordedRequest &r : m_platform.requests())
            if (r.method == "PUT")
                list.append(r);
        return list;
    }();
    QCOMPARE(puts.size(), 3);
    QCOMPARE(puts.at(0).body.size(), 5'242'880);
    QCOMPARE(puts.at(1).body.size(), 5'242'880);
    QCOMPARE(puts.at(2).body.size(), 14'240);
    QByteArray joined = puts.at(0).body + puts.at(1).body + puts.at(2).body;
    QCOMPARE(joined, pattern(10'500'000));

    const RecordedRequest completion = m_platform.lastRequest(QStringLiteral("/api/v1/s3/complete-s3-multipart-upload"));
    QCOMPARE(completion.field("bucket_name"), QStringLiteral("gallery-visuals"));
    // The field holds JSON as text. Parsing serves only to count the parts: QJsonObject sorts its
    // keys and would put ETag before PartNumber, so the order is checked on the raw text below.
    const QJsonArray parts = QJsonDocument::fromJson(completion.field("uploaded_parts_list").toUtf8()).array();
    QCOMPARE(parts.size(), 3);
    // Part number first, as the platform reads it.
    QVERIFY(completion.field("uploaded_parts_list").startsWith(QLatin1String("[{\"PartNumber\":1,\"ETag\":\"\\\"")));
    QCOMPARE(m_storage->stored().size(), 1);
    QCOMPARE(m_storage->stored().first().size, qint64(10'500'000));
    QVERIFY(out.fileUrl.endsWith(QLatin1String("/1700000000000000.flac")));

    const auto row = m_list->entry(out.uploadIndex);
    QVERIFY(row);
    QCOMPARE(row->bytesSent, qint64(10'500'000));
    QCOMPARE(row->statusText(), QStringLiteral("Success"));
    // A finished row offers no cancel, as there is nothing left to stop.
    QVERIFY(!row->cancellable());
    QCOMPARE(m_platform.requestCount(QStringLiteral("/api/v1/s3/abort-s3-multipart-upload")), 0);
}

// Takes the spare address row of partArithmetic_data() through a whole upload. The first part
// takes 5,242,880 bytes and the second the remaining 5,157,120, so the third address must get no
// request.
void TestPresignedUpload::spareAddressFromWholeMegabytesIsLeftUnused()
{
    // Told as 11 megabytes, which the platform signs as three parts; the
    // file's own bytes fill two.
    const SelectedFile file = writeFile(10'400'000, QStringLiteral("1700000000000001.flac"));
    const UploadOutcome out = upload(UploadPlace::general(QStringLiteral("gallery-visuals")), file);

    QCOMPARE(out.kind, Kind::Uploaded);
    QCOMPARE(m_storage->faults(), QStringList());
    int puts = 0;
    for (const RecordedRequest &r : m_platform.requests())
        puts += r.method == "PUT";
    QCOMPARE(puts, 2);
    const RecordedRequest completion = m_platform.lastRequest(QStringLiteral("/api/v1/s3/complete-s3-multipart-upload"));
    // The completion may name only parts that were sent; an entry for the unused address would
    // have no ETag to give.
    QCOMPARE(QJsonDocument::fromJson(completion.field("uploaded_parts_list").toUtf8()).array().size(), 2);
    QCOMPARE(m_storage->stored().size(), 1);
    QCOMPARE(m_storage->stored().first().size, qint64(10'400'000));
    const auto row = m_list->entry(out.uploadIndex);
    QVERIFY(row);
    QCOMPARE(row->statusText(), QStringLiteral("Success"));
}

// The content type comes from the presign reply when it has one; without it the upload falls back
// to application/octet-stream, whatever the file's extension says.
void TestPresignedUpload::singleUploadHeaders_data()
{
    QTest::addColumn<bool>("omitContentType");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("signed content type") << false << QByteArray("image/png");
    QTest::newRow("no content type") << true << QByteArray("application/octet-stream");
}

void TestPresignedUpload::singleUploadHeaders()
{
    QFETCH(bool, omitContentType);
    QFETCH(QByteArray, expected);
    m_storage->options().omitSingleContentType = omitContentType;
    // A name that percent-encoding changes: the address arrives encoded once.
    const SelectedFile file = writeFile(300'000, QStringLiteral("17000 00_1.png"));
    const UploadOutcome out = upload(UploadPlace::general(QStringLiteral("miscellaneous-files")), file);

    QCOMPARE(out.kind, Kind::Uploaded);
    QVERIFY(!out.multipart);
    QCOMPARE(m_storage->faults(), QStringList());
    // The path is compared in decoded form. A space encoded twice would travel as %2520 and show
    // up here as %20, so this lookup would not find the request.
    const RecordedRequest put = m_platform.lastRequest(QStringLiteral("/storage/miscellaneous-files/17000 00_1.png"));
    QCOMPARE(put.header("content-type"), expected);
    QCOMPARE(put.header("x-amz-acl"), QByteArray("public-read"));
    QCOMPARE(put.body, pattern(300'000));
    QCOMPARE(out.objectName, QStringLiteral("17000 00_1.png"));
    QCOMPARE(m_list->entry(out.uploadIndex)->statusText(), QStringLiteral("Success"));
}

// The column partsSent follows from the point of failure in a three-part file: all 3 when only the
// completion is refused, 2 when the second part fails, and 0 when the plan itself is refused.
// Completion is asked for only after every part has been confirmed.
void TestPresignedUpload::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("partsSent");
    QTest::addColumn<bool>("completionAsked");

    QTest::newRow("completion refused") << "completion" << "Error" << "Upload incomplete" << 3 << true;
    QTest::newRow("part answers 403") << "403" << "Upload error"
                                      << PresignedUpload::defaultFailureText() << 2 << false;
    QTest::newRow("part without ETag") << "etag" << "Upload error" << "The storage did not confirm part 2" << 2 << false;
    QTest::newRow("too many urls") << "urls" << "Upload error"
                                   << "The upload could not start: the platform gave 4 part addresses for 3 parts" << 0
                                   << false;
    QTest::newRow("part size 0") << "chunk" << "Upload error"
                                 << "The upload could not start: the platform gave no part size" << 0 << false;
    QTest::newRow("part size 2^44 MiB")
        << "chunk 2^44" << "Upload error"
        << "The upload could not start: the platform gave an impossible part size (17592186044416 MB)" << 0 << false;
    QTest::newRow("part size 2^43 MiB")
        << "chunk 2^43" << "Upload error"
        << "The upload could not start: the platform gave an impossible part size (8796093022208 MB)" << 0 << false;
}

// Whatever the point of failure, the clean-up must be the same. Even when no part was sent, the
// presign reply has already opened a storage upload and made a song, so both the abort and the
// report are still due.
void TestPresignedUpload::failures()
{
    QFETCH(QString, fault);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(int, partsSent);
    QFETCH(bool, completionAsked);
    // A reference into the live routes, so the fault applies to the upload started below. A row
    // whose fault matches no branch would set nothing, and the upload would then not end as
    // Failed.
    StorageRoutes::Options &o = m_storage->options();
    if (fault == QLatin1String("completion"))
        o.refuseCompletion = QStringLiteral("Upload incomplete");
    else if (fault == QLatin1String("403"))
        o.forbiddenPart = 2;
    else if (fault == QLatin1String("etag"))
        o.partWithoutEtag = 2;
    else if (fault == QLatin1String("urls"))
        o.extraPartUrls = 1;
    else if (fault == QLatin1String("chunk"))
        o.announcedChunkSizeMb = 0;
    else if (fault == QLatin1String("chunk 2^44"))
        o.announcedChunkSizeMb = qint64(1) << 44;
    else if (fault == QLatin1String("chunk 2^43"))
        o.announcedChunkSizeMb = qint64(1) << 43;

    const SelectedFile file = writeFile(10'500'000, QStringLiteral("1700000000000001_0.wav"));
    const UploadOutcome out = upload(UploadPlace::songs(QStringLiteral("42")), file);

    QCOMPARE(out.kind, Kind::Failed);
    QCOMPARE(out.title, title);
    QCOMPARE(out.message.toString(), message);
    QCOMPARE(m_platform.lastRequest(QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload")).queryValue("albumid"),
             QStringLiteral("42"));
    int puts = 0;
    for (const RecordedRequest &r : m_platform.requests())
        puts += r.method == "PUT";
    QCOMPARE(puts, partsSent);
    // When completion is asked for, it is asked once: a refusal is not tried again.
    QCOMPARE(m_platform.requestCount(QStringLiteral("/api/v1/s3/complete-s3-multipart-upload")), completionAsked ? 1 : 0);
    // The storage upload is given up once, the row shows the failure and the
    // song the platform made is reported.
    QCOMPARE(m_storage->abortedUploads(), QStringList{QStringLiteral("upl-1")});
    const auto row = m_list->entry(out.uploadIndex);
    QVERIFY(row);
    QCOMPARE(row->statusText(), QStringLiteral("Failed"));
    QVERIFY(!row->cancellable());
    QCOMPARE(m_storage->failedSongs(), QStringList{QStringLiteral("9001")});
    QVERIFY(PendingSongReports::pending().isEmpty());
    QVERIFY(m_storage->stored().isEmpty());
}

// The 6 MiB file makes parts of 5 and 1 MiB, and the reply to the first is held back until the 300
// ms run out. The time-out must end in the same clean-up as any other failure.
void TestPresignedUpload::stalledPartTimesOut()
{
    PresignedUpload::setPartTimeoutMs(300);
    m_storage->options().stalledPart = 1;
    const SelectedFile file = writeFile(6 * kMiB, QStringLiteral("1700000000000002.aiff"));
    const UploadOutcome out = upload(UploadPlace::songs(std::nullopt), file);

    QCOMPARE(out.kind, Kind::Failed);
    QVERIFY(out.message.toString().contains(QLatin1String("timed out")));
    // With no album the parameter is left out altogether, not sent empty.
    QVERIFY(!m_platform.lastRequest(QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload")).hasQuery("albumid"));
    QCOMPARE(m_storage->abortedUploads().size(), 1);
    QCOMPARE(m_storage->failedSongs(), QStringList{QStringLiteral("9001")});
    QCOMPARE(m_list->entry(out.uploadIndex)->statusText(), QStringLiteral("Failed"));
    // The second part never went out.
    QCOMPARE(m_storage->uploads().value(QStringLiteral("upl-1")).etags.size(), 1);
}

// Cancels while a part is under way. The 12 MiB file makes parts of 5, 5 and 2 MiB, and the second
// one stalls, so there is an upload to abort and a song to report.
void TestPresignedUpload::cancelStopsThePartAbortsAndReports()
{
    m_storage->options().stalledPart = 2;
    const SelectedFile file = writeFile(12 * kMiB, QStringLiteral("1700000000000003.flac"));
    auto *task = new PresignedUpload(UploadPlace::songs(std::nullopt), file);
    task->setProgressList(m_list.get());
    std::optional<UploadOutcome> out;
    // The lambda is kept in a variable because the coroutine reaches its captures through the
    // lambda object; a temporary would be gone at the first suspension. Dropping the returned task
    // does not stop the coroutine, which goes on in the event loop.
    auto running = [&]() -> QCoro::Task<void> { out = co_await task->run(); };
    running();
    QVERIFY(m_platform.waitForHeld(1, 10000));
    // Read while the upload is held, because the task may be gone once it has ended.
    const int index = task->uploadIndex();
    QVERIFY(m_list->contains(index));
    // Nothing here connects this signal to the task, so the test passes the cancel on itself with
    // task->cancel().
    QSignalSpy cancel(m_list.get(), &UploadProgressListModel::cancelRequested);
    m_list->cancel(index);
    QCOMPARE(cancel.count(), 1);
    task->cancel();
    // The row leaves the list within the cancel() call, while the outcome arrives only after the
    // event loop has run.
    QVERIFY(!m_list->contains(index));
    QTRY_VERIFY_WITH_TIMEOUT(out.has_value(), 10000);
    QCOMPARE(out->kind, Kind::Cancelled);
    QCOMPARE(m_storage->abortedUploads().size(), 1);
    QCOMPARE(m_storage->failedSongs(), QStringList{QStringLiteral("9001")});
    QCOMPARE(m_platform.requestCount(QStringLiteral("/api/v1/s3/complete-s3-multipart-upload")), 0);
    QCOMPARE(m_list->count(), 0);
}

void TestPresignedUpload::cancelEndsAPresignThatIsNeverAnswered_data()
{
    QTest::addColumn<bool>("song");
    QTest::newRow("general form") << false;
    QTest::newRow("song form") << true;
}

// The platform never answers the presign request: a cancel ends the wait at
// once, the request is stopped, no row is made and nothing is sent after it.
void TestPresignedUpload::cancelEndsAPresignThatIsNeverAnswered()
{
    QFETCH(bool, song);
    const QString route = song ? QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload")
                               : QStringLiteral("/api/v1/s3/s3-signed-request");
    // The existing handler is fetched before on() replaces it and is copied into the new one, so
    // the reply keeps its usual content and is merely held.
    const FakePlatform::Handler presign = m_platform.handler("GET", route);
    QVERIFY(presign);
    m_platform.on("GET", route, [presign](const RecordedRequest &r) { return presign(r).held(); });
    const SelectedFile file = writeFile(1000, QStringLiteral("1700000000000009.wav"));
    auto *task = new PresignedUpload(song ? UploadPlace::songs(std::nullopt)
                                          : UploadPlace::general(QStringLiteral("gallery-visuals")), file);
    task->setProgressList(m_list.get());
    std::optional<UploadOutcome> out;
    auto running = [&]() -> QCoro::Task<void> { out = co_await task->run(); };
    running();
    QVERIFY(m_platform.waitForHeld(1));
    QVERIFY(!out);
    task->cancel();
    QTRY_VERIFY(out.has_value());
    QCOMPARE(out->kind, Kind::Cancelled);
    QCOMPARE(m_list->count(), 0);
    // The request was stopped: its connection is gone.
    QTRY_COMPARE(m_platform.heldCount(), 0);
    // Still one request after the cancel, so the presign was not tried again.
    QCOMPARE(m_platform.requestCount(route), 1);
    int puts = 0;
    for (const RecordedRequest &r : m_platform.requests())
        puts += r.method == "PUT";
    QCOMPARE(puts, 0);
    // The song's id comes with the presign reply. As none arrived, there is no song to report.
    QCOMPARE(m_storage->failedSongs(), QStringList());
}

// First gives the client a session cookie and a token, then uploads once as a single request and
// once in parts. The storage side is judged by the faults the routes recorded.
void TestPresignedUpload::storageGetsNoTokenOrCookie()
{
    // The cookie handling has to be in place before the request whose reply sets the cookie, or
    // the check on the presign request would find none.
    APIService::setupDioForCookies();
    m_platform.on("GET", QStringLiteral("/api/v1/test/cookie"),
                  ScriptedReply::json(QJsonObject{{"success", true}}).withCookie("sessionid", "secret"));
    await(APIService::getRequest(m_platform.origin() + QStringLiteral("/api/v1/test/cookie")));
    const SelectedFile small = writeFile(1000, QStringLiteral("1700000000000004.png"));
    const SelectedFile large = writeFile(6 * kMiB, QStringLiteral("1700000000000005.mp4"));
    QCOMPARE(upload(UploadPlace::general(QStringLiteral("gallery-visuals")), small).kind, Kind::Uploaded);
    QCOMPARE(upload(UploadPlace::general(QStringLiteral("gallery-visuals")), large).kind, Kind::Uploaded);
    // The platform itself still gets its cookie and token.
    const RecordedRequest presign = m_platform.lastRequest(QStringLiteral("/api/v1/s3/s3-signed-request"));
    QCOMPARE(presign.cookie("sessionid"), QByteArray("secret"));
    QVERIFY(presign.header("authorization").startsWith("Bearer "));
    QCOMPARE(m_storage->faults(), QStringList());
    int puts = 0;
    for (const RecordedRequest &r : m_platform.requests())
        puts += r.method == "PUT";
    // One request for the small file and two for the 6 MiB one, so both ways of uploading were
    // exercised.
    QCOMPARE(puts, 3);
}

void TestPresignedUpload::unreportedSongsAreReportedAtTheNextStart()
{
    // The program quits while the song's first part is under way.
    m_storage->options().stalledPart = 1;
    const SelectedFile file = writeFile(6 * kMiB, QStringLiteral("1700000000000006.wav"));
    auto *task = new PresignedUpload(UploadPlace::songs(std::nullopt), file);
    task->setProgressList(m_list.get());
    auto running = [task]() -> QCoro::Task<void> { co_await task->run(); };
    running();
    QVERIFY(m_platform.waitForHeld(1, 10000));
    // The id is on record while the upload is still running. It is written in advance, since a
    // program that is killed has no chance to do so later.
    QCOMPARE(PendingSongReports::pending(), QList<QJsonValue>{QJsonValue(9001)});
    // Waiting first puts the record on disk; the reload then discards what is in memory, so the
    // next check reads what a new process would.
    StandardStorageService::waitForSaves();
    StandardStorageService::reloadForTesting();
    QCOMPARE(PendingSongReports::pending(), QList<QJsonValue>{QJsonValue(9001)});

    // Next start: the report goes out once and is forgotten when taken.
    await(PendingSongReports::reportLeftovers());
    QCOMPARE(m_storage->failedSongs(), QStringList{QStringLiteral("9001")});
    QVERIFY(PendingSongReports::pending().isEmpty());

    // A report the platform does not take stays for the start after.
    PendingSongReports::add(QJsonValue(77));
    // Replaces the route that took the first report with one that answers 503, so the report for
    // 77 must stay pending.
    m_platform.on("POST", QStringLiteral("/api/v1/dashboard/music/song-upload-failed"),
                  ScriptedReply::json(QJsonObject{{"success", false}, {"message", "later"}}, 503));
    await(PendingSongReports::reportLeftovers());
    QCOMPARE(PendingSongReports::pending(), QList<QJsonValue>{QJsonValue(77)});
    // The cancelled upload ends (and reports its song) before the next test.
    const QPointer<PresignedUpload> ending(task);
    // The task works with the list that cleanup() drops, so it has to be gone by then. The
    // QPointer turns null once the task has been deleted.
    task->cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!ending, 10000);
}

namespace {
// The pending reports as the preferences file on disk holds them, as a
// process started after a kill would read them.
QJsonArray pendingOnDisk()
{
    // A file that cannot be opened gives the same empty array as a file without reports. An empty
    // result therefore proves something only beside a reading that found an id, as the test below
    // takes at the start.
    QFile file(StandardStorageService::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The preferences are one JSON object whose values are strings, and the reports are a JSON
    // array written as text in one of them, hence the two rounds of parsing.
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    return QJsonDocument::fromJson(stored.value(PendingSongReports::preferenceKey()).toString().toUtf8()).array();
}
} // namespace

void TestPresignedUpload::finishedSongLeavesTheDiskRecordBeforeItShowsDone_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("single") << qint64(1000);
    QTest::newRow("multipart") << 6 * kMiB;
}

// A kill the moment an upload shows as done must not leave the song to be
// reported as failed at the next start.
void TestPresignedUpload::finishedSongLeavesTheDiskRecordBeforeItShowsDone()
{
    QFETCH(qint64, size);
    const SelectedFile file = writeFile(size, QStringLiteral("1700000000000007.wav"));
    auto *task = new PresignedUpload(UploadPlace::songs(std::nullopt), file);
    task->setProgressList(m_list.get());
    // Optionals tell a signal that never came from one that came while the record was empty.
    std::optional<QJsonArray> onDiskWhenDone;
    std::optional<QJsonArray> onDiskWhenStarted;
    connect(task, &PresignedUpload::rowAdded, this, [&] {
        onDiskWhenStarted = pendingOnDisk();
        // Whatever else is on its way to the disk is there before the upload ends.
        StandardStorageService::waitForSaves();
    });
    // Reads the disk inside the very notification that shows the row as done. Only the first such
    // moment counts, because a later one could find a record that was removed too late.
    connect(m_list.get(), &QAbstractItemModel::dataChanged, this, [&] {
        const auto row = m_list->entry(task->uploadIndex());
        if (row && row->done && !onDiskWhenDone)
            onDiskWhenDone = pendingOnDisk();
    });
    const UploadOutcome out = await(task->run());
    // The list outlives this function, while the handler refers to its locals, so the connection
    // has to end here.
    m_list->disconnect(this);

    QCOMPARE(out.kind, Kind::Uploaded);
    QCOMPARE(out.songId, std::optional<QJsonValue>(QJsonValue(9001)));
    // Recorded before the first byte went out, gone before the row said done.
    QVERIFY(onDiskWhenStarted);
    QCOMPARE(*onDiskWhenStarted, QJsonArray{9001});
    QVERIFY(onDiskWhenDone);
    QCOMPARE(*onDiskWhenDone, QJsonArray());
    QCOMPARE(pendingOnDisk(), QJsonArray());
    QVERIFY(PendingSongReports::pending().isEmpty());
    QVERIFY(m_storage->failedSongs().isEmpty());
}

// Figures are stored at once but announced on a timer. The thousand updates run without returning
// to the event loop, so the spy sees nothing until the wait, and then one signal for all of them.
void TestPresignedUpload::progressListKeepsExactFiguresAndCoalesces()
{
    UploadProgressListModel list;
    const int a = list.add(QStringLiteral("a.wav"));
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    for (qint64 sent = 1; sent <= 1000; ++sent)
        list.setProgress(a, sent * 37, 37'000);
    // Exact at once, told later and only once for the whole burst.
    QCOMPARE(list.entry(a)->bytesSent, qint64(37'000));
    QCOMPARE(changed.count(), 0);
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(list.data(list.index(0), UploadProgressListModel::StatusTextRole).toString(), QStringLiteral("Success"));

    const int b = list.add(QStringLiteral("b.wav"));
    // Below the total the status is a percentage, here 37 of 100; at the total, as with 37,000 of
    // 37,000 above, it reads Success.
    list.setProgress(b, 37, 100);
    QCOMPARE(list.entry(b)->statusText(), QStringLiteral("37%"));
    QVERIFY(list.entry(b)->cancellable());
    // The count goes from 1 to 2 without the event loop running, so the failure does not wait for
    // the timer that the progress of 37 relies on.
    list.setFailed(b);
    // A failure is told at once and stops later progress.
    QCOMPARE(changed.count(), 2);
    list.setProgress(b, 50, 100);
    QCOMPARE(list.entry(b)->bytesSent, qint64(37));
    QCOMPARE(list.entry(b)->statusText(), QStringLiteral("Failed"));
}

// An index names an upload, not a position. Once a is removed, b stands in row 0 but keeps index
// 1, and c gets 2 instead of the freed 0. Were the index taken as a position, the progress meant
// for b would land on c.
void TestPresignedUpload::rowsAreFoundByAGrowingIndex()
{
    UploadProgressListModel list;
    const int a = list.add(QStringLiteral("a"));
    const int b = list.add(QStringLiteral("b"));
    list.remove(a);
    const int c = list.add(QStringLiteral("c"));
    QCOMPARE(QList<int>({a, b, c}), QList<int>({0, 1, 2}));
    list.setProgress(b, 5, 10);
    list.setProgress(c, 1, 10);
    QCOMPARE(list.entry(b)->bytesSent, qint64(5));
    QCOMPARE(list.entry(c)->bytesSent, qint64(1));
    QVERIFY(!list.contains(a));
    list.setProgress(a, 9, 10); // a removed row takes nothing, and no other row either
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.entries().first().fileName, QStringLiteral("b"));
}

// Runs the class without a GUI application. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this source file, not in a header.
ONDRIX_TEST_GUILESS_MAIN(TestPresignedUpload)
#include "tst_presigned_upload.moc"
