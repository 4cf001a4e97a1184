// The API client against the fake platform: what goes on the wire and what
// comes back to the caller.
#include "support/test_registry.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/session_utils.h"

#include "support/api_test_support.h"
#include "support/connection_end_server.h"
#include "support/test_views.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace ApiTestSupport;

using QueryPairs = QList<QPair<QString, QString>>;

namespace {
const QString kEchoPath = QStringLiteral("/api/v1/test/thing");
// Must equal the client's online default text exactly. The offline text is a different one,
// covered by defaultTextFollowsConnectivity().
const QString kClientDefaultText = QStringLiteral("An error occurred, please try again");

// The complete map the client makes up when a failure leaves it no JSON object to pass on. Tests
// compare whole maps, so an extra or missing key fails too.
QJsonObject unknownError(const QString &message = kClientDefaultText)
{
    return {{"success", false}, {"message", message}, {"isUnknownError", true}};
}

// A reply that ends as an aborted one can: finished() from its abort, then
// again when an error already on its way from the network thread lands.
class EndsTwiceReply : public QNetworkReply
{
public:
    // A QIODevice has to be open before it can be read, and the wait under test may read the body
    // when the reply ends.
    EndsTwiceReply() { open(QIODevice::ReadOnly); }
    // Pure virtual in QNetworkReply, so it must be defined. It does nothing, which leaves
    // endTwice() as the only source of finished().
    void abort() override {}
    // Error and finished state are set before the first signal, because a slot connected directly
    // runs inside the emit and looks at them there. The second emit follows at once, with no event
    // loop turn in between.
    void endTwice()
    {
        setError(OperationCanceledError, QStringLiteral("Operation canceled"));
        setFinished(true);
        Q_EMIT finished();
        Q_EMIT finished();
    }

protected:
    // -1 means no more data, so the reply has an empty body.
    qint64 readData(char *, qint64) override { return -1; }
};

// Waits for `reply` as a request does, its task let go, and counts its ends.
QCoro::Task<void> countEnds(QNetworkReply *reply, int *ends, std::optional<ApiTransportError::Kind> *kind)
{
    // The caller drops the returned task, and the coroutine carries on alone until the reply ends.
    // Both pointers must therefore stay valid until then.
    const ApiRawReply result = co_await APIService::awaitReply(reply);
    // Counted after the wait, so a second resumption of the same wait would show as 2.
    ++*ends;
    if (result.error)
        *kind = result.error->kind;
}

// One connection served from a thread of its own: it sees a request arrive
// while the test's thread is held, and answers when told.
class ListenerThread : public QThread
{
public:
    // Releasing both semaphores lets run() leave whichever of them it is blocked on. The wait()
    // has to happen here, before the members that run() uses are destroyed.
    ~ListenerThread() override
    {
        answer.release();
        done.release();
        wait();
    }
    // The thread releases "listening" and "arrived" and the test waits for them. In the other
    // direction the test releases "answer", and the destructor releases "done".
    QSemaphore listening, arrived, answer, done;
    // Written by the thread before it releases "listening". The test reads it only after acquiring
    // that semaphore, which is what makes the plain field usable across threads. "head" follows
    // the same rule with "arrived".
    quint16 port = 0;
    QByteArray head; // the request line and headers, once arrived

protected:
    // Uses the blocking waitFor calls throughout, as this thread runs no event loop that could
    // deliver socket signals.
    void run() override
    {
        QTcpServer server;
        const bool ok = server.listen(QHostAddress::LocalHost);
        port = server.serverPort();
        // Released even when listen() failed, so the test does not sit out its timeout. The port
        // is 0 in that case, and the test checks for it.
        listening.release();
        if (!ok || !server.waitForNewConnection(testsupport::kWaitTimeoutMs))
            return;
        QTcpSocket *socket = server.nextPendingConnection();
        // The headers may come in several pieces, so reading goes on until the blank line that
        // ends them or until a wait times out.
        while (!head.contains("\r\n\r\n") && socket->waitForReadyRead(testsupport::kWaitTimeoutMs))
            head += socket->readAll();
        arrived.release();
        if (!answer.tryAcquire(1, testsupport::kWaitTimeoutMs))
            return;
        // Content-Length 16 is the exact size of {"success":true}. If the body is changed the
        // number must follow, or the client would wait for more bytes or cut the JSON short.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 16\r\n\r\n"
                      "{\"success\":true}");
        socket->waitForBytesWritten(testsupport::kWaitTimeoutMs);
        // Keeps the socket alive after the answer. Returning at once would destroy the server and
        // its connection while the client may still be reading.
        done.tryAcquire(1, testsupport::kWaitTimeoutMs);
    }
};

// Builds the expected query lists. A null pointer as value gives a null QString, which marks a
// parameter that is sent without a value.
QList<QPair<QString, QString>> pairs(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QList<QPair<QString, QString>> out;
    for (const auto &[k, v] : list)
        out.append({QString::fromUtf8(k), v ? QString::fromUtf8(v) : QString()});
    return out;
}
} // namespace

// Each test scripts a route on the fake platform, calls APIService, and then checks both the JSON
// handed back and the request the platform recorded. init() resets the session and stores valid
// tokens before every row, so a test starts signed in unless it changes the tokens itself.
// Connection endings and event loop timing need the special servers, because a scripted reply
// cannot show them.
class TestApiService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void readQuery_data();
    void readQuery();
    void anAddressKeepsItsOwnQuery_data();
    void anAddressKeepsItsOwnQuery();
    void writeBodies_data();
    void writeBodies();
    void formEncodingOnTheWire();
    void filePartsStreamFromDiskAndMemory();
    void unreadableFileIsReportedNotSent();

    void authorizationHeader();
    void bearerTokenStaysOnThePlatformOrigin();
    void platformAddresses_data();
    void platformAddresses();

    void replyMap_data();
    void replyMap();
    void defaultTextFollowsConnectivity();
    void connectionFailureGivesUnknownError();
    void eachRequestIsSentOnceHoweverItsConnectionEnds_data();
    void eachRequestIsSentOnceHoweverItsConnectionEnds();
    void aRequestGoesOutWithoutWaitingForTheEventLoop_data();
    void aRequestGoesOutWithoutWaitingForTheEventLoop();
    void aPlainReadFollowsItsHostsRedirects_data();
    void aPlainReadFollowsItsHostsRedirects();
    void directRequestErrorMessage_data();
    void directRequestErrorMessage();
    void errorReplyAskingForLogoutStartsIt();
    void sessionEndGoesThroughTheInstalledHandler();

    void cancelAllEndsEveryRunningRequest();
    void aReplyEndingTwiceEndsItsWaitOnce();
    void theClientsNetworkThreadEndsWithTheApplication();
    void requestBuildingHeadersDuringCancelStillGoesOut();

    void cookiesOnlyAfterSetup();

    void presignedStorageRequests();
    void fileSizeInMegabytes_data();
    void fileSizeInMegabytes();
    void htmlDetection_data();
    void htmlDetection();

private:
    // Built on every call, since the platform's origin is known only after initTestCase() has
    // started it.
    QString url(const QString &path = kEchoPath) const { return m_platform.origin() + path; }
    FakePlatform m_platform;
};

void TestApiService::initTestCase()
{
    QVERIFY(startPlatform(m_platform));
}

void TestApiService::init()
{
    resetSession(m_platform);
    // Stored after the reset so that the reset cannot take them away. Tests that need an expired
    // or missing token overwrite or clear them.
    storeTokens(validJwt("access"), validJwt("refresh"));
}

void TestApiService::readQuery_data()
{
    QTest::addColumn<std::optional<ApiMap>>("params");
    QTest::addColumn<QueryPairs>("query");

    // The client adds the app flag to every read, even when the caller passes no parameters at
    // all.
    QTest::newRow("no parameters") << std::optional<ApiMap>() << pairs({{"is_mobile_app", "true"}});
    // The caller's false becomes "true" but keeps its first place, so the parameter is replaced
    // and not removed and appended.
    QTest::newRow("caller's flag replaced in place")
        << std::optional<ApiMap>(ApiMap{{"is_mobile_app", false}, {"count", 12}})
        << pairs({{"is_mobile_app", "true"}, {"count", "12"}});
    // A list repeats its key once per item in the given order, here 3, 1, 2 and not sorted. A null
    // is still sent, without a value, and 2.0 keeps its decimal instead of becoming 2. The flag
    // comes last, as the caller did not supply it.
    QTest::newRow("order, spaces, repeats, absent")
        << std::optional<ApiMap>(ApiMap{{"search", "a b&c"}, {"ids", ApiList{3, 1, 2}},
                                        {"none", nullptr}, {"rate", 2.0}, {"on", true}})
        << pairs({{"search", "a b&c"}, {"ids", "3"}, {"ids", "1"}, {"ids", "2"},
                  {"none", nullptr}, {"rate", "2.0"}, {"on", "true"}, {"is_mobile_app", "true"}});
}

void TestApiService::readQuery()
{
    QFETCH(std::optional<ApiMap>, params);
    QFETCH(QueryPairs, query);
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));

    const QJsonValue reply = await(APIService::getRequest(url(), true, params));
    QCOMPARE(reply, QJsonValue(QJsonObject{{"success", true}}));

    const RecordedRequest request = m_platform.lastRequest(kEchoPath);
    QCOMPARE(request.method, QByteArray("GET"));
    // Sizes are compared before the loop, which indexes both lists by the same position.
    QCOMPARE(request.query.size(), query.size());
    for (qsizetype i = 0; i < query.size(); ++i) {
        QCOMPARE(request.query[i].first, query[i].first);
        // On the wire a null value arrives as an empty one, so for such a parameter only emptiness
        // is compared.
        QCOMPARE(request.query[i].second.isEmpty(), query[i].second.isEmpty());
        if (!query[i].second.isEmpty())
            QCOMPARE(request.query[i].second, query[i].second);
    }
    QVERIFY(request.body.isEmpty());
    // Reads carry the JSON content type although they have no body.
    QCOMPARE(request.header("Content-type"), QByteArray("application/json; charset=utf-8"));
}

void TestApiService::anAddressKeepsItsOwnQuery_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QueryPairs>("query");
    QTest::newRow("a query of its own") << "?page=2" << pairs({{"page", "2"}, {"is_mobile_app", "true"}});
    // A bare question mark or a trailing ampersand must not produce an empty pair ahead of the
    // flag.
    QTest::newRow("an empty query") << "?" << pairs({{"is_mobile_app", "true"}});
    QTest::newRow("a query ending in &") << "?a=1&" << pairs({{"a", "1"}, {"is_mobile_app", "true"}});
    // The address's own escapes must survive being joined with the new parameters: %26 arrives as
    // a literal ampersand inside q, neither splitting the value nor being encoded a second time.
    QTest::newRow("encoded text") << "?q=a%20b%26c" << pairs({{"q", "a b&c"}, {"is_mobile_app", "true"}});
    QTest::newRow("a space typed as is") << "?q=a b" << pairs({{"q", "a b"}, {"is_mobile_app", "true"}});
    // The flag has to go before the "#". Appended to the end of the text it would be part of the
    // fragment, which HTTP does not send.
    QTest::newRow("a fragment") << "?x=1#part" << pairs({{"x", "1"}, {"is_mobile_app", "true"}});
}

// The parameters follow the address's own query, whatever form it takes.
void TestApiService::anAddressKeepsItsOwnQuery()
{
    QFETCH(QString, suffix);
    QFETCH(QueryPairs, query);
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    QCOMPARE(await(APIService::getRequest(url() + suffix)), QJsonValue(QJsonObject{{"success", true}}));
    const RecordedRequest request = m_platform.lastRequest(kEchoPath);
    QCOMPARE(request.query.size(), query.size());
    for (qsizetype i = 0; i < query.size(); ++i) {
        QCOMPARE(request.query[i].first, query[i].first);
        QCOMPARE(request.query[i].second, query[i].second);
    }
    // getRequest() authenticates by default, and an address with its own query is still recognised
    // as the platform's.
    QVERIFY(request.header("Authorization").startsWith("Bearer "));
}

void TestApiService::writeBodies_data()
{
    QTest::addColumn<QByteArray>("method");
    // Separates no data from an empty map, which the client treats differently: without data there
    // is no body at all, while an empty map still becomes a form.
    QTest::addColumn<bool>("withData");
    QTest::addColumn<ApiMap>("data");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("post without data") << QByteArray("POST") << false << ApiMap() << QStringList();
    QTest::newRow("post with empty data") << QByteArray("POST") << true << ApiMap() << QStringList{"is_mobile_app"};
    QTest::newRow("post keeps caller order")
        << QByteArray("POST") << true << ApiMap{{"zeta", "1"}, {"alpha", "2"}}
        << QStringList{"zeta", "alpha", "is_mobile_app"};
    // The value "no" is replaced where it stands, so the flag stays the first field. writeBodies()
    // also checks that the caller's own map still says "no" afterwards.
    QTest::newRow("caller's flag overwritten in place")
        << QByteArray("POST") << true << ApiMap{{"is_mobile_app", "no"}, {"a", 1}}
        << QStringList{"is_mobile_app", "a"};
    QTest::newRow("put") << QByteArray("PUT") << true << ApiMap{{"name", "x"}} << QStringList{"name", "is_mobile_app"};
    QTest::newRow("put with empty data") << QByteArray("PUT") << true << ApiMap() << QStringList{"is_mobile_app"};
    QTest::newRow("delete without data") << QByteArray("DELETE") << false << ApiMap() << QStringList();
    QTest::newRow("delete with data") << QByteArray("DELETE") << true << ApiMap{{"id", 7}} << QStringList{"id", "is_mobile_app"};
}

void TestApiService::writeBodies()
{
    QFETCH(QByteArray, method);
    QFETCH(bool, withData);
    QFETCH(ApiMap, data);
    QFETCH(QStringList, fields);
    m_platform.on(method, kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));

    // putRequest() is given the map itself, so this optional matters only for POST and DELETE,
    // where leaving the data out is possible.
    const std::optional<ApiMap> payload = withData ? std::optional<ApiMap>(data) : std::nullopt;
    QJsonValue reply;
    if (method == "POST")
        reply = await(APIService::postRequest(url(), true, payload));
    else if (method == "PUT")
        reply = await(APIService::putRequest(url(), data));
    else
        reply = await(APIService::deleteRequest(url(), payload));
    QCOMPARE(reply.toObject().value("success"), QJsonValue(true));

    const RecordedRequest request = m_platform.lastRequest(kEchoPath);
    QCOMPARE(request.method, method);
    // Compares names and order together, since the form must keep the order in which the caller
    // filled the map.
    QCOMPARE(request.fieldNames(), fields);
    // Writes carry the app flag as a form field. In the query it would be a leftover of the way
    // reads send it.
    QVERIFY(request.query.isEmpty());
    QVERIFY(request.header("Authorization").startsWith("Bearer "));
    // With no fields expected the request must have no body and the JSON content type. Otherwise
    // it is a multipart form, whose boundary varies and is therefore not compared.
    if (fields.isEmpty()) {
        QVERIFY(request.body.isEmpty());
        QCOMPARE(request.header("Content-type"), QByteArray("application/json; charset=utf-8"));
    } else {
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(request.field("is_mobile_app"), QStringLiteral("true"));
    }
    // The caller's map is left as it was.
    if (withData && data.contains("is_mobile_app"))
        QCOMPARE(data.value("is_mobile_app"), ApiValue("no"));
}

void TestApiService::formEncodingOnTheWire()
{
    m_platform.on("POST", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    // One value for each encoding rule. A map becomes a single JSON text, a list of plain values
    // repeats its name, and a list of maps gets indexed names such as tiers[0][name]. An empty
    // list vanishes, while a null is sent as an empty field.
    const ApiMap payload{
        {"meta", ApiMap{{"z", 1}, {"a", ApiMap{{"deep", true}}}, {"r", 2.0}}},
        {"genres", ApiList{"pop", "rock", "jazz"}},
        {"empty", ApiList{}},
        {"nothing", nullptr},
        {"flag", false},
        {"price", 2.0},
        {"count", 3},
        {"tiers", ApiList{ApiMap{{"name", "Gold"}, {"supply", 10}}, ApiMap{{"name", "Silver"}}}},
        {"text", "héllo \"quoted\"\r\nline"},
    };
    await(APIService::postRequest(url(), true, payload));
    const RecordedRequest request = m_platform.lastRequest(kEchoPath);
    QCOMPARE(request.fieldNames(),
             (QStringList{"meta", "genres", "genres", "genres", "nothing", "flag", "price", "count",
                          "tiers[0][name]", "tiers[0][supply]", "tiers[1][name]", "text",
                          "is_mobile_app"}));
    // The JSON keeps the order z, a, r and the decimal in 2.0. Going through QJsonObject would
    // sort the keys, so the text must be written from the ordered map.
    QCOMPARE(request.field("meta"), QStringLiteral("{\"z\":1,\"a\":{\"deep\":true},\"r\":2.0}"));
    QCOMPARE(request.fieldValues("genres"), (QStringList{"pop", "rock", "jazz"}));
    // Pairs with the next check: the empty list leaves no trace, while the null still has its
    // field.
    QVERIFY(!request.hasField("empty"));
    QVERIFY(request.hasField("nothing"));
    QCOMPARE(request.field("nothing"), QString(""));
    QCOMPARE(request.field("flag"), QStringLiteral("false"));
    QCOMPARE(request.field("price"), QStringLiteral("2.0"));
    QCOMPARE(request.field("count"), QStringLiteral("3"));
    QCOMPARE(request.field("tiers[0][name]"), QStringLiteral("Gold"));
    QCOMPARE(request.field("tiers[0][supply]"), QStringLiteral("10"));
    QCOMPARE(request.field("tiers[1][name]"), QStringLiteral("Silver"));
    // Quotes, a line break and a letter outside ASCII must arrive unchanged, though line breaks
    // also structure the multipart body around them.
    QCOMPARE(request.field("text"), QStringLiteral("héllo \"quoted\"\r\nline"));
}

void TestApiService::filePartsStreamFromDiskAndMemory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("cover art.png");
    // Big enough to need more than one small read when streamed from disk.
    QByteArray bytes(300'000, '\0');
    // 31 is odd, so i * 31 runs through all 256 byte values before repeating. The file thus
    // contains zero bytes and line breaks, which text handling would damage.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31);
    {
        // The inner scope closes the file before the upload opens it, so all the bytes have been
        // written out by then.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    m_platform.on("POST", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    // Mixes a text field, a file read by path and a part held in memory, to show that they share
    // one form and keep their order.
    const ApiMap payload{
        {"title", "t"},
        {"cover", ApiFilePart::fromPath(path)},
        {"notes", ApiFilePart::fromBytes("a,b\n", "notes.csv", "text/csv")},
    };
    await(APIService::postRequest(url(), true, payload));
    const RecordedRequest request = m_platform.lastRequest(kEchoPath);
    QCOMPARE(request.fieldNames(), (QStringList{"title", "cover", "notes", "is_mobile_app"}));
    const MultipartPart cover = request.part("cover");
    QCOMPARE(cover.fileName, QByteArray("cover art.png"));
    // No type was given for the file, so it is worked out from the name. The part made from bytes
    // carries the type passed to it.
    QCOMPARE(cover.contentType, QByteArray("image/png"));
    QCOMPARE(cover.data, bytes);
    const MultipartPart notes = request.part("notes");
    QCOMPARE(notes.fileName, QByteArray("notes.csv"));
    QCOMPARE(notes.contentType, QByteArray("text/csv"));
    QCOMPARE(notes.data, QByteArray("a,b\n"));
    // Text fields carry no content type of their own.
    QVERIFY(request.part("title").contentType.isEmpty());
}

void TestApiService::unreadableFileIsReportedNotSent()
{
    m_platform.on("POST", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    const QJsonValue reply = await(APIService::postRequest(
        url(), true, ApiMap{{"file", ApiFilePart::fromPath("/nonexistent/dir/file.mp3")}}));
    // A file that cannot be opened gives the caller the same map as a lost connection. The count
    // below shows that the form was not sent without it.
    QCOMPARE(reply, QJsonValue(unknownError()));
    QCOMPARE(m_platform.requestCount(kEchoPath), 0);
}

void TestApiService::authorizationHeader()
{
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    const QString access = validJwt("access");
    storeTokens(access, validJwt("refresh"));

    await(APIService::getRequest(url()));
    RecordedRequest request = m_platform.lastRequest(kEchoPath);
    // The stored access token must be sent as it is, so the whole header is compared and not just
    // its prefix.
    QCOMPARE(request.header("Authorization"), "Bearer " + access.toUtf8());
    QVERIFY(!request.hasHeader("X-Firebase-AppCheck"));

    // Without authentication no token is read: an expired one would start a logout.
    storeTokens(expiredJwt(), expiredJwt());
    // Both a read and a write are tried, each with authentication off. The two counts below would
    // reveal a logout or a refresh caused by the expired tokens.
    await(APIService::getRequest(url(), false));
    await(APIService::postRequest(url(), false, ApiMap{{"a", 1}}));
    request = m_platform.lastRequest(kEchoPath);
    // A request without a token still has the header, with the literal word None. The platform
    // sees that text, not a missing header.
    QCOMPARE(request.header("Authorization"), QByteArray("None"));
    QCOMPARE(m_platform.requestCount("/logout"), 0);
    // The endpoint is a full address while routes are counted by path, so the origin's length is
    // cut off the front.
    QCOMPARE(m_platform.requestCount(AuthEndpoints::refreshJWTToken().mid(m_platform.origin().size())), 0);

    const ApiHeaders headers = await(APIService::getAPIRequestHeaders(false, true));
    // The arguments are no authentication and a multipart body. Headers are an ordered list of
    // pairs, so their order counts in this comparison.
    QCOMPARE(headers, (ApiHeaders{{"Content-type", "multipart/form-data"}, {"Authorization", "None"}}));
}

void TestApiService::bearerTokenStaysOnThePlatformOrigin()
{
    FakePlatform storage;
    QVERIFY(storage.start());
    // The same server under another host name is another origin.
    const QString elsewhere = QStringLiteral("http://localhost:%1").arg(storage.port());
    storage.on("GET", "/bucket/object", ScriptedReply::json(QJsonObject{{"ok", true}}));
    storage.on("POST", "/bucket/object", ScriptedReply::json(QJsonObject{{"ok", true}}));

    // Authentication is on by default here, yet the other origin gets None. The request itself
    // still works and returns its reply.
    QCOMPARE(await(APIService::getRequest(elsewhere + "/bucket/object")),
             QJsonValue(QJsonObject{{"ok", true}}));
    QCOMPARE(storage.lastRequest("/bucket/object").header("Authorization"), QByteArray("None"));

    // A redirect from the platform must not carry the token elsewhere.
    m_platform.on("GET", kEchoPath,
                  ScriptedReply::text("", 302).withHeader("Location", (elsewhere + "/bucket/object").toUtf8()));
    // Forgets the direct read above, so that the count of 0 further down speaks only of the
    // redirect.
    storage.clearRequests();
    const QJsonValue reply = await(APIService::getRequest(url()));
    // A redirect that leaves the platform is not followed. The caller gets a failure instead of
    // the other server's reply.
    QCOMPARE(reply.toObject().value("success"), QJsonValue(false));
    QCOMPARE(storage.requestCount("/bucket/object"), 0);

    // Direct users of the client get the same protection.
    const ApiHeaders headers = await(APIService::getAPIRequestHeaders());
    // Authorization is the second pair, after Content-type. This shows a real token was on offer,
    // which gives the None below its meaning.
    QVERIFY(headers[1].second.startsWith("Bearer "));
    const QNetworkRequest direct =
        APIService::buildNetworkRequest(QUrl(elsewhere + "/bucket/object"), headers, true);
    // The token is swapped when the request is built, by looking at its address, so a caller who
    // passes ready-made headers is covered too. With the third argument true the given
    // Content-type is left out.
    QCOMPARE(direct.rawHeader("Authorization"), QByteArray("None"));
    QVERIFY(!direct.hasRawHeader("Content-type"));
    QCOMPARE(m_platform.requestCount("/logout"), 0);
}

void TestApiService::platformAddresses_data()
{
    QTest::addColumn<QString>("address"); // "%1" is the platform's port, moved by the offset
    QTest::addColumn<int>("portOffset");
    QTest::addColumn<bool>("onPlatform");
    QTest::newRow("a path on it") << "http://127.0.0.1:%1/api/v1/x" << 0 << true;
    QTest::newRow("its root") << "http://127.0.0.1:%1/" << 0 << true;
    QTest::newRow("no path") << "http://127.0.0.1:%1" << 0 << true;
    // The origin may end at a question mark as well as at a slash or at the end of the text.
    QTest::newRow("a query, no path") << "http://127.0.0.1:%1?x=1" << 0 << true;
    // Schemes are case-insensitive, so comparing the raw text with the origin would wrongly turn
    // this address away.
    QTest::newRow("the scheme in capitals") << "HTTP://127.0.0.1:%1/x" << 0 << true;
    // The offset of 1 makes a port next to the platform's. Nothing needs to listen there, as the
    // address is only examined and never opened.
    QTest::newRow("another port") << "http://127.0.0.1:%1/x" << 1 << false;
    QTest::newRow("another host name") << "http://localhost:%1/x" << 0 << false;
    QTest::newRow("https") << "https://127.0.0.1:%1/x" << 0 << false;
    // Everything before the @ is user information and the host is elsewhere.example. The text does
    // begin with the platform's origin, so a plain prefix comparison would get it wrong.
    QTest::newRow("the origin as a user name") << "http://127.0.0.1:%1@elsewhere.example/x" << 0 << false;
    // The host goes on after the platform's address, so a match has to end where the host ends.
    QTest::newRow("the origin inside a longer host") << "http://127.0.0.1.elsewhere.example:%1/x" << 0 << false;
}

// Whether an address is on the platform, read from its text as from its parts.
void TestApiService::platformAddresses()
{
    QFETCH(QString, address);
    QFETCH(int, portOffset);
    QFETCH(bool, onPlatform);
    const QString text = address.arg(m_platform.port() + portOffset);
    // The text overload and the QUrl overload must agree on every row, since callers use either.
    QCOMPARE(APIService::isPlatformUrl(text), onPlatform);
    QCOMPARE(APIService::isPlatformUrl(QUrl(text)), onPlatform);
}

void TestApiService::replyMap_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QJsonValue>("expected");

    // What a success status with an empty or markup body turns into. It has neither "success" nor
    // "isUnknownError", unlike the map for a failure.
    const QJsonObject defaultOnly{{"message", kClientDefaultText}};
    QTest::newRow("200 object") << 200 << QByteArray("{\"success\":true,\"data\":{\"b\":1,\"a\":[1,2]}}")
                                << QByteArray("application/json")
                                << QJsonValue(QJsonObject{{"success", true}, {"data", QJsonObject{{"b", 1}, {"a", QJsonArray{1, 2}}}}});
    QTest::newRow("200 list") << 200 << QByteArray("[1,\"x\",null]") << QByteArray("application/json")
                              << QJsonValue(QJsonArray{1, "x", QJsonValue()});
    // A content type ending in +json is parsed as JSON too, and its charset parameter does not get
    // in the way.
    QTest::newRow("201 +json type") << 201 << QByteArray("{\"a\":1}") << QByteArray("application/vnd.api+json; charset=utf-8")
                                    << QJsonValue(QJsonObject{{"a", 1}});
    QTest::newRow("200 text/json") << 200 << QByteArray("{\"a\":1}") << QByteArray("text/json")
                                   << QJsonValue(QJsonObject{{"a", 1}});
    // An empty body is not a JSON error even when the content type promises JSON. It is handled
    // like a 204.
    QTest::newRow("200 empty json") << 200 << QByteArray() << QByteArray("application/json") << QJsonValue(defaultOnly);
    QTest::newRow("204 no content") << 204 << QByteArray() << QByteArray() << QJsonValue(defaultOnly);
    QTest::newRow("200 markup") << 200 << QByteArray("<!DOCTYPE html><html><body>hi</body></html>")
                                << QByteArray("text/html") << QJsonValue(defaultOnly);
    // A lone less-than sign does not make markup, so the text is returned as a JSON string.
    QTest::newRow("200 plain text") << 200 << QByteArray("just 1 < 2 text") << QByteArray("text/plain")
                                    << QJsonValue(QStringLiteral("just 1 < 2 text"));
    // The invalid byte becomes the replacement character U+FFFD, and the rest of the text is kept
    // instead of the reply failing.
    QTest::newRow("200 malformed utf8") << 200 << QByteArray("ok\xff") << QByteArray("text/plain")
                                        << QJsonValue(QStringLiteral("ok\uFFFD"));
    // An error body that is an object is passed on with all its keys. Having a message of its own,
    // it is marked as not unknown.
    QTest::newRow("400 with own message")
        << 400 << QByteArray("{\"success\":false,\"message\":\"Bad code\",\"field\":\"x\"}") << QByteArray("application/json")
        << QJsonValue(QJsonObject{{"success", false}, {"message", "Bad code"}, {"field", "x"}, {"isUnknownError", false}});
    // The default message is added beside "detail", and the flag tells the caller that the
    // platform gave no message. No "success" key is made up.
    QTest::newRow("404 without message")
        << 404 << QByteArray("{\"detail\":\"Not found.\"}") << QByteArray("application/json")
        << QJsonValue(QJsonObject{{"detail", "Not found."}, {"message", kClientDefaultText}, {"isUnknownError", true}});
    QTest::newRow("502 markup") << 502 << QByteArray("<html><h1>Bad Gateway</h1></html>") << QByteArray("text/html")
                                << QJsonValue(unknownError());
    // An error body that is not a JSON object is dropped altogether. The list, the plain text and
    // the broken JSON below all end in the same made-up map.
    QTest::newRow("500 list") << 500 << QByteArray("[\"a\"]") << QByteArray("application/json") << QJsonValue(unknownError());
    QTest::newRow("500 text") << 500 << QByteArray("Internal error") << QByteArray("text/plain") << QJsonValue(unknownError());
    QTest::newRow("500 broken json") << 500 << QByteArray("{\"message\":") << QByteArray("application/json")
                                     << QJsonValue(unknownError());
}

void TestApiService::replyMap()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QJsonValue, expected);
    ScriptedReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    m_platform.on("GET", kEchoPath, reply);
    // The same reply is scripted for both methods, to show that reads and form writes interpret it
    // alike.
    m_platform.on("POST", kEchoPath, reply);

    QCOMPARE(await(APIService::getRequest(url())), expected);
    QCOMPARE(await(APIService::postRequest(url(), true, ApiMap{{"a", 1}})), expected);
    QCOMPARE(m_platform.requestCount("/logout"), 0);
}

void TestApiService::defaultTextFollowsConnectivity()
{
    // The same reply is read twice, so only the connectivity flag can account for the different
    // text.
    m_platform.on("GET", kEchoPath, ScriptedReply::text("<html></html>", 503, "text/html"));
    AppState::instance().setDeviceHasInternetConnection(false);
    QCOMPARE(await(APIService::getRequest(url())), QJsonValue(unknownError("No internet connection")));
    QCOMPARE(Utils::getDefaultDioExceptionErrorMessage(), QStringLiteral("No internet connection"));
    // Switching back before the second read shows that the text is chosen at each failure and not
    // remembered from the first.
    AppState::instance().setDeviceHasInternetConnection(true);
    QCOMPARE(await(APIService::getRequest(url())), QJsonValue(unknownError()));
}

void TestApiService::connectionFailureGivesUnknownError()
{
    // Starting a server and letting it go out of scope yields a port that was free a moment ago
    // and on which nothing listens any more.
    quint16 closedPort = 0;
    {
        FakePlatform gone;
        QVERIFY(gone.start());
        closedPort = gone.port();
    }
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort);
    QCOMPARE(await(APIService::getRequest(refused, false)), QJsonValue(unknownError()));

    // The second kind of failure: the connection is made and then dropped. The caller cannot tell
    // it from a refused one.
    m_platform.on("GET", kEchoPath, ScriptedReply().dropped());
    QCOMPARE(await(APIService::getRequest(url())), QJsonValue(unknownError()));
}

void TestApiService::eachRequestIsSentOnceHoweverItsConnectionEnds_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<ConnectionEndServer::Ending>("ending");
    QTest::addColumn<bool>("keptAlive");
    // Seven operations by four endings give 28 rows on a reused connection, and one more POST row
    // per ending on a new connection makes 32.
    const QStringList operations{"GET", "POST form", "POST file", "POST no body", "PUT", "DELETE form", "DELETE no body"};
    const QList<QPair<const char *, ConnectionEndServer::Ending>> endings{
        {"closed before a reply byte", ConnectionEndServer::Ending::CloseBeforeReply},
        {"reset after the request", ConnectionEndServer::Ending::ResetAfterRequest},
        {"reset mid-reply", ConnectionEndServer::Ending::ResetMidReply},
        {"stall", ConnectionEndServer::Ending::Stall},
    };
    for (const auto &[name, ending] : endings) {
        for (const QString &operation : operations)
            QTest::addRow("%s, %s, kept-alive connection", qPrintable(operation), name) << operation << ending << true;
        QTest::addRow("POST form, %s, new connection", name) << QStringLiteral("POST form") << ending << false;
    }
}

// However the connection of a request ends, the server reads it once and the
// caller gets the connection failure; nothing is sent again behind its back.
void TestApiService::eachRequestIsSentOnceHoweverItsConnectionEnds()
{
    QFETCH(QString, operation);
    QFETCH(ConnectionEndServer::Ending, ending);
    // Matters because a reused connection may have been closed by the server while idle, the usual
    // case in which HTTP clients quietly send a request again.
    QFETCH(bool, keptAlive);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("take.wav");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The 300,000 bytes are enough for the upload to span many writes, so a resend or a
        // cut-off body would show at the server.
        f.write(QByteArray(300'000, 'w'));
    }
    ConnectionEndServer server;
    QVERIFY(server.start());
    server.setEnding("/x", ending);
    if (keptAlive) {
        // An answered request first, so the one under test goes out on a reused connection.
        QCOMPARE(await(APIService::getRequest(server.origin() + "/prime")), QJsonValue(QJsonObject{{"success", true}}));
    }
    const QString address = server.origin() + "/x";
    // Returns the client's task directly and does not wait itself. It captures by reference, so
    // the address and file path must outlive the task, as they do in this function.
    auto request = [&]() -> QCoro::Task<QJsonValue> {
        if (operation == "GET")
            return APIService::getRequest(address, true, ApiMap{{"q", 1}});
        if (operation == "POST form")
            return APIService::postRequest(address, true, ApiMap{{"amount", "2.5"}, {"to", "0.0.4802"}});
        if (operation == "POST file")
            return APIService::postRequest(address, true, ApiMap{{"song", ApiFilePart::fromPath(file)}});
        if (operation == "POST no body")
            return APIService::postRequest(address);
        if (operation == "PUT")
            return APIService::putRequest(address, ApiMap{{"name", "n"}});
        if (operation == "DELETE form")
            return APIService::deleteRequest(address, ApiMap{{"id", 7}});
        return APIService::deleteRequest(address);
    };
    auto task = request();
    // This server never answers, so only a cancel can end the wait. Cancelling only after the
    // server has counted the request makes sure that it was really sent.
    if (ending == ConnectionEndServer::Ending::Stall) {
        QVERIFY(server.waitForCount("/x", 1));
        APIService::cancelAllOngoingAPIRequests();
    }
    QCOMPARE(QCoro::waitFor(task), QJsonValue(unknownError()));
    QCOMPARE(server.count("/x"), 1);
    // The first word of the operation is the HTTP method, so "POST form" gives POST.
    QCOMPARE(server.methods("/x").value(0), operation.section(' ', 0, 0).toLatin1());
    // Proves that the server read the entire file before it ended the connection, which makes a
    // single request the right count.
    if (operation == "POST file")
        QVERIFY(server.lastBody("/x").contains(QByteArray(300'000, 'w')));
    // The client is whole afterwards: the next request is answered.
    QCOMPARE(await(APIService::getRequest(server.origin() + "/after")), QJsonValue(QJsonObject{{"success", true}}));
    // Counted again after another request has gone through, which leaves time for a late resend to
    // be noticed.
    QCOMPARE(server.count("/x"), 1);
}

void TestApiService::aRequestGoesOutWithoutWaitingForTheEventLoop_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("GET") << "GET";
    QTest::newRow("POST without a body") << "POST";
    QTest::newRow("DELETE without a body") << "DELETE";
}

// A request is on the wire while the thread that made it has not yet gone
// back to its event loop, as a bodiless Qt request is: the one-shot body
// does not hold it back a turn.
void TestApiService::aRequestGoesOutWithoutWaitingForTheEventLoop()
{
    QFETCH(QString, operation);
    ListenerThread listener;
    listener.start();
    // The port may be read only once this semaphore has been acquired, because the other thread
    // writes it.
    QVERIFY(listener.listening.tryAcquire(1, testsupport::kWaitTimeoutMs));
    QVERIFY(listener.port != 0);
    const QString address = QStringLiteral("http://127.0.0.1:%1/x").arg(listener.port);
    auto request = [&]() -> QCoro::Task<QJsonValue> {
        if (operation == "GET")
            return APIService::getRequest(address);
        if (operation == "POST")
            return APIService::postRequest(address);
        return APIService::deleteRequest(address);
    };
    auto task = request();
    // Held here, this thread runs no event of its own until the request has arrived.
    const bool arrived = listener.arrived.tryAcquire(1, testsupport::kWaitTimeoutMs);
    // Released before the check, so that on either outcome the listener need not wait for its full
    // timeout.
    listener.answer.release();
    QVERIFY(arrived);
    QVERIFY(listener.head.startsWith(operation.toLatin1() + " /x"));
    // The default call asks for a token, but the listener is not the platform's origin, so the
    // header says None.
    QVERIFY(listener.head.contains("\r\nAuthorization: None\r\n"));
    // Only now does this thread run its event loop again, which it needs in order to take in the
    // reply.
    QCOMPARE(QCoro::waitFor(task), QJsonValue(QJsonObject{{"success", true}}));
}

void TestApiService::aPlainReadFollowsItsHostsRedirects_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("301") << 301;
    QTest::newRow("302") << 302;
    QTest::newRow("307") << 307;
    QTest::newRow("308") << 308;
}

// A media host's read (no API headers) follows every kind of redirect.
void TestApiService::aPlainReadFollowsItsHostsRedirects()
{
    QFETCH(int, status);
    // A relative Location keeps the redirect on the same host.
    m_platform.on("GET", "/media/old.png", ScriptedReply::text("", status).withHeader("Location", "/media/new.png"));
    m_platform.on("GET", "/media/new.png", ScriptedReply::text("png", 200, "image/png"));
    // Goes below getRequest(), so no API headers or app flag are added. The raw reply is then
    // awaited the same way the client's own requests are.
    QNetworkReply *reply = APIService::sendOnce(QNetworkRequest(QUrl(url("/media/old.png"))), "GET");
    const ApiRawReply raw = await(APIService::awaitReply(reply));
    QVERIFY(raw.ok());
    QCOMPARE(raw.body, QByteArray("png"));
    // Shows that the body came from the new address, and that it was asked for once.
    QCOMPARE(m_platform.requestCount("/media/new.png"), 1);
}

void TestApiService::directRequestErrorMessage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("expected");
    // When the error body is not a JSON object the HTTP reason phrase is used, so neither page
    // source nor a server trace ends up in a message for the user.
    QTest::newRow("markup page: the reason phrase") << 502 << QByteArray("<html><h1>oops</h1></html>")
                                                    << QByteArray("text/html") << "Bad Gateway";
    QTest::newRow("plain text: the reason phrase") << 500 << QByteArray("trace") << QByteArray("text/plain")
                                                   << "Internal Server Error";
    QTest::newRow("empty body: the reason phrase") << 404 << QByteArray() << QByteArray() << "Not Found";
    QTest::newRow("JSON list: the reason phrase") << 503 << QByteArray("[1]") << QByteArray("application/json")
                                                  << "Service Unavailable";
    QTest::newRow("JSON map with a message") << 400 << QByteArray("{\"success\":false,\"message\":\"Bad code\"}")
                                             << QByteArray("application/json") << "Bad code";
    // A JSON object without a usable message gives the default text, not the reason phrase. What
    // decides is whether the body is an object at all.
    QTest::newRow("JSON map without a message: the default")
        << 400 << QByteArray("{\"detail\":\"x\"}") << QByteArray("application/json") << kClientDefaultText;
    // A message that is itself an object is not turned into text. It is treated as if it were
    // missing.
    QTest::newRow("JSON map whose message is no text: the default")
        << 409 << QByteArray("{\"message\":{\"a\":1}}") << QByteArray("application/json") << kClientDefaultText;
}

// Requests sent on the shared client directly (claims) read their failure
// themselves; the reply map of the four operations keeps the default text.
void TestApiService::directRequestErrorMessage()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, expected);
    ScriptedReply scripted;
    scripted.status = status;
    scripted.body = body;
    scripted.contentType = contentType;
    m_platform.on("POST", kEchoPath, scripted);
    APIService::Request request;
    request.method = "POST";
    request.url = url();
    request.form = ApiMap{{"a", 1}};
    // send() returns the raw reply with status and error. Turning that into a text is a separate
    // step, which the caller takes with errorMessageOf().
    const ApiRawReply reply = await(APIService::send(request));
    QVERIFY(!reply.ok());
    QCOMPARE(reply.statusCode, status);
    QCOMPARE(APIService::errorMessageOf(reply), expected);
    // No reply at all: the default text.
    quint16 closedPort = 0;
    {
        FakePlatform gone;
        QVERIFY(gone.start());
        closedPort = gone.port();
    }
    APIService::Request refused;
    refused.method = "GET";
    refused.url = QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort);
    // With no reply there is no reason phrase to fall back on, so the default text is what
    // remains.
    QCOMPARE(APIService::errorMessageOf(await(APIService::send(refused))), kClientDefaultText);
}

void TestApiService::errorReplyAskingForLogoutStartsIt()
{
    m_platform.on("GET", kEchoPath,
                  ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Session ended"}, {"logoutUser", true}}, 403));
    const QJsonValue reply = await(APIService::getRequest(url()));
    // The reply still reaches the caller complete, with only "isUnknownError" added. The logout
    // runs beside it and does not replace it.
    QCOMPARE(reply, QJsonValue(QJsonObject{{"success", false}, {"message", "Session ended"},
                                           {"logoutUser", true}, {"isUnknownError", false}}));
    // The logout is not part of the awaited request, so the test has to wait for its call and then
    // poll until the stored token is gone.
    QVERIFY(m_platform.waitForRequest("/logout"));
    QTRY_VERIFY(!stored("jwtRefreshToken").has_value());

    // On an onboarding screen nothing happens.
    storeTokens(validJwt(), validJwt());
    // Puts a sign-in screen on top for the rest of the test. The tokens stored just before must
    // survive, though the platform sends the same 403.
    TestViews::ScreenRouter signIn(QStringLiteral("/SignInScreen"));
    m_platform.clearRequests();
    await(APIService::getRequest(url()));
    QCOMPARE(m_platform.requestCount("/logout"), 0);
    QVERIFY(stored("jwtRefreshToken").has_value());
}

void TestApiService::sessionEndGoesThroughTheInstalledHandler()
{
    // The session module's logout is in place without any set-up.
    int ends = 0;
    // The setter returns the handler it replaces, kept here to be put back at the end. The
    // temporary handler refers to a local counter, so it must not stay installed after this
    // function.
    std::function<void()> installed = APIService::setSessionEndHandler([&ends] { ++ends; });
    QVERIFY(bool(installed));

    // No token to send: the handler is told once and the request still goes out.
    QCoro::waitFor(SecureStorageService::clearAllData());
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    await(APIService::getRequest(url()));
    QCOMPARE(m_platform.lastRequest(kEchoPath).header("Authorization"), QByteArray("None"));
    // Exactly one call, although the missing token is met while the headers are built and the
    // request is still sent afterwards.
    QCOMPARE(ends, 1);

    // The platform asking for it.
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", false}, {"logoutUser", true}}, 403));
    // Authentication is off, so the missing token cannot trigger the handler. The second count can
    // come only from the 403 reply.
    await(APIService::getRequest(url(), false));
    QCOMPARE(ends, 2);
    // The real logout did not run either time, which shows that the installed handler takes its
    // place instead of running in addition.
    QCOMPARE(m_platform.requestCount("/logout"), 0);

    // Without a handler nothing ends.
    APIService::setSessionEndHandler({});
    // Both triggers are present now, no token and a reply asking for logout, and still nothing may
    // be called.
    await(APIService::getRequest(url()));
    QCOMPARE(ends, 2);
    QCOMPARE(m_platform.requestCount("/logout"), 0);

    // Put back, the logout runs again.
    APIService::setSessionEndHandler(std::move(installed));
    // Valid tokens are needed again: they keep the missing-token trigger out of this step and give
    // the logout something to remove.
    storeTokens(validJwt(), validJwt());
    await(APIService::getRequest(url()));
    QVERIFY(m_platform.waitForRequest("/logout"));
    QTRY_VERIFY(!stored("jwtRefreshToken").has_value());
}

void TestApiService::cancelAllEndsEveryRunningRequest()
{
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}).held());
    m_platform.on("POST", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}).held());
    m_platform.on("DELETE", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}).held());
    auto first = APIService::getRequest(url());
    auto second = APIService::postRequest(url(), true, ApiMap{{"a", 1}});
    auto third = APIService::deleteRequest(url());
    // All three must have reached the platform before the cancel. A request still building its
    // headers is not ended by it, as requestBuildingHeadersDuringCancelStillGoesOut() shows.
    QVERIFY(m_platform.waitForHeld(3));

    // Fetched before the cancel, because afterwards the client hands out a new token. The old one
    // stays cancelled with its reason, while the new one serves later requests.
    const CancelTokenPtr before = APIService::getSharedDioCancelToken();
    APIService::cancelAllOngoingAPIRequests();
    QVERIFY(before->isCancelled());
    QCOMPARE(before->reason(), QStringLiteral("Operation canceled by user."));
    QVERIFY(!APIService::getSharedDioCancelToken()->isCancelled());

    // A cancelled request still completes with the ordinary failure map, so callers that await it
    // are not left hanging.
    QCOMPARE(QCoro::waitFor(first), QJsonValue(unknownError()));
    QCOMPARE(QCoro::waitFor(second), QJsonValue(unknownError()));
    QCOMPARE(QCoro::waitFor(third), QJsonValue(unknownError()));

    // Replaces the held route, then shows that the cancel does not carry over to a request made
    // afterwards.
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    QCOMPARE(await(APIService::getRequest(url())), QJsonValue(QJsonObject{{"success", true}}));
}

void TestApiService::aReplyEndingTwiceEndsItsWaitOnce()
{
    // The second end must not resume the wait that has already ended (with
    // the frame of a request's wait gone, that was a crash).
    QPointer<EndsTwiceReply> reply = new EndsTwiceReply;
    int ends = 0;
    std::optional<ApiTransportError::Kind> kind;
    // Runs at once up to its wait, so it is already listening when endTwice() emits. The count of
    // 0 confirms that it has not finished early.
    countEnds(reply, &ends, &kind);
    QCOMPARE(ends, 0);
    // Both signals are delivered inside this call, so the count can be checked directly after it.
    reply->endTwice();
    QCOMPARE(ends, 1);
    // The Qt error for a cancelled operation must map to Cancelled, not to a general connection
    // failure.
    QCOMPARE(kind, std::optional(ApiTransportError::Kind::Cancelled));
    // The wait hands the reply back for deletion.
    QTRY_VERIFY(reply.isNull());
    // Checked again once the reply is deleted, so that an end delivered late through the event
    // loop would be caught too.
    QCOMPARE(ends, 1);
}

void TestApiService::theClientsNetworkThreadEndsWithTheApplication()
{
    // Left running, the thread met the application's teardown at exit.
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    QProcess child;
    // The child's error output goes straight to the test log, while its standard output stays
    // readable and becomes the failure text below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program is looked up in the directory named by ONDRIX_BIN_DIR, so that variable must be
    // set when the test runs. The address is its only argument.
    child.start(qEnvironmentVariable("ONDRIX_BIN_DIR") + QStringLiteral("/client_teardown"), {url()});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    // The platform answers from this process's event loop.
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 60000);
    // Read only after the process has ended, so nothing it printed is missed.
    const QByteArray said = child.readAllStandardOutput().trimmed();
    // A crash during teardown shows as an abnormal exit, which an exit code alone would not
    // reliably tell.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, said.constData());
}

void TestApiService::requestBuildingHeadersDuringCancelStillGoesOut()
{
    // The access token has expired, so the request waits for a refresh while
    // everything in flight is cancelled; it takes the fresh token afterwards.
    const QString refreshPath = QUrl(AuthEndpoints::refreshJWTToken()).path();
    const QString fresh = validJwt("fresh");
    // Only the access token has expired. With a valid refresh token the client tries a refresh
    // instead of ending the session.
    storeTokens(expiredJwt(), validJwt("refresh"));
    m_platform.on("POST", refreshPath,
                  ScriptedReply::json(QJsonObject{{"access", fresh}, {"refresh", validJwt("r2")}}).held());
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));

    auto request = APIService::getRequest(url());
    // The one held request is the refresh. The read itself is not on the wire yet, as it still
    // needs its token.
    QVERIFY(m_platform.waitForHeld(1));
    // Happens between the refresh being sent and its reply. Neither the refresh nor the waiting
    // read may be lost to it.
    APIService::cancelAllOngoingAPIRequests();
    m_platform.releaseHeld();
    QCOMPARE(QCoro::waitFor(request), QJsonValue(QJsonObject{{"success", true}}));
    // The new token on the wire proves that the read was built after the refresh had ended, not
    // sent with the expired one.
    QCOMPARE(m_platform.lastRequest(kEchoPath).header("Authorization"), "Bearer " + fresh.toUtf8());
}

void TestApiService::cookiesOnlyAfterSetup()
{
    m_platform.on("GET", "/api/v1/test/set", ScriptedReply::json(QJsonObject{{"success", true}}).withCookie("sid", "abc123"));
    m_platform.on("GET", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));

    // The first half depends on cookies still being off: the platform sets one, and the next
    // request must not bring it back.
    QVERIFY(!APIService::cookiesEnabled());
    await(APIService::getRequest(url("/api/v1/test/set")));
    await(APIService::getRequest(url()));
    QVERIFY(m_platform.lastRequest(kEchoPath).cookie("sid").isNull());

    APIService::setupDioForCookies();
    APIService::setupDioForCookies(); // a second call changes nothing
    // The cookie is fetched again, because the one offered before the setup was never stored.
    await(APIService::getRequest(url("/api/v1/test/set")));
    m_platform.on("POST", kEchoPath, ScriptedReply::json(QJsonObject{{"success", true}}));
    await(APIService::postRequest(url(), true, ApiMap{{"a", 1}}));
    const RecordedRequest request = m_platform.lastRequest(kEchoPath);
    QCOMPARE(request.cookie("sid"), QByteArray("abc123"));
    // One Cookie header even after two setup calls. The cookie came from a read and is sent with a
    // write, so both use the same store.
    QCOMPARE(request.headerValues("Cookie").size(), 1);
}

void TestApiService::presignedStorageRequests()
{
    // Endpoints are full addresses while the fake platform's routes are paths, so each one is
    // reduced before use.
    const auto path = [](const QString &endpoint) { return QUrl(endpoint).path(); };
    const QJsonObject presigned{{"success", true}, {"url", "http://storage/put"}};
    m_platform.on("GET", path(S3Endpoints::getS3SignedRequest()), ScriptedReply::json(presigned));
    m_platform.on("GET", path(S3Endpoints::getS3SignedRequestForSongUpload()), ScriptedReply::json(presigned));
    m_platform.on("POST", path(S3Endpoints::completeS3MultipartUpload()), ScriptedReply::json(QJsonObject{{"success", true}}));
    m_platform.on("POST", path(S3Endpoints::abortS3MultipartUpload()), ScriptedReply::json(QJsonObject{{"success", true}}));

    // Shows two derived values: the ending .MP3 in capitals still gives audio/mpeg, and 1,000,001
    // bytes round up to 2 MB.
    QCOMPARE(await(APIService::getS3SignedRequest("songs", "my song.MP3", 1'000'001)), QJsonValue(presigned));
    RecordedRequest r = m_platform.lastRequest(path(S3Endpoints::getS3SignedRequest()));
    QCOMPARE(r.query, pairs({{"s3_object_name", "my song.MP3"}, {"s3_object_type", "audio/mpeg"},
                             {"bucket_name", "songs"}, {"file_size_mb", "2"}, {"is_mobile_app", "true"}}));
    QVERIFY(r.header("Authorization").startsWith("Bearer "));

    // The final true sends the album id along. A size of 0 stays 0 and is not raised to 1.
    await(APIService::getS3SignedRequestForSongUpload(QStringLiteral("42"), "a.wav", 0, true));
    r = m_platform.lastRequest(path(S3Endpoints::getS3SignedRequestForSongUpload()));
    QCOMPARE(r.query, pairs({{"s3_object_name", "a.wav"}, {"s3_object_type", "audio/x-wav"},
                             {"file_size_mb", "0"}, {"albumid", "42"}, {"is_mobile_app", "true"}}));
    // With false the id is left out of the query although the caller passed it. A name without an
    // ending gets the plain text type, and 5 bytes count as 1 MB.
    await(APIService::getS3SignedRequestForSongUpload(QStringLiteral("42"), "noext", 5, false));
    r = m_platform.lastRequest(path(S3Endpoints::getS3SignedRequestForSongUpload()));
    QCOMPARE(r.query, pairs({{"s3_object_name", "noext"}, {"s3_object_type", "text/plain; charset=UTF-8"},
                             {"file_size_mb", "1"}, {"is_mobile_app", "true"}}));

    const ApiList parts{ApiMap{{"PartNumber", 1}, {"ETag", "\"e1\""}}, ApiMap{{"PartNumber", 2}, {"ETag", "\"e2\""}}};
    await(APIService::completeS3MultipartUpload("songs", "a.wav", "up-1", parts));
    r = m_platform.lastRequest(path(S3Endpoints::completeS3MultipartUpload()));
    QCOMPARE(r.fieldNames(), (QStringList{"bucket_name", "s3_object_name", "s3_upload_id", "uploaded_parts_list", "is_mobile_app"}));
    // A list of maps would normally become indexed fields. This request sends it as one JSON text,
    // with the part order kept and the quotes that belong to each ETag escaped.
    QCOMPARE(r.field("uploaded_parts_list"),
             QStringLiteral("[{\"PartNumber\":1,\"ETag\":\"\\\"e1\\\"\"},{\"PartNumber\":2,\"ETag\":\"\\\"e2\\\"\"}]"));

    await(APIService::abortS3MultipartUpload("songs", "a.wav", "up-1"));
    r = m_platform.lastRequest(path(S3Endpoints::abortS3MultipartUpload()));
    // The abort has the same fields as the completion, apart from the parts list.
    QCOMPARE(r.fieldNames(), (QStringList{"bucket_name", "s3_object_name", "s3_upload_id", "is_mobile_app"}));
    QCOMPARE(r.field("s3_upload_id"), QStringLiteral("up-1"));
}

void TestApiService::fileSizeInMegabytes_data()
{
    // 64 bits are needed, since the largest row of 5,000,000,000 bytes does not fit in 32.
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("megabytes");
    QTest::newRow("empty") << qint64(0) << qint64(0);
    // A megabyte is 1,000,000 bytes here and any started one counts in full, so 1 byte gives 1 and
    // 1,000,001 bytes give 2. Only 0 stays 0.
    QTest::newRow("one byte") << qint64(1) << qint64(1);
    QTest::newRow("exactly one") << qint64(1'000'000) << qint64(1);
    QTest::newRow("just over") << qint64(1'000'001) << qint64(2);
    QTest::newRow("large") << qint64(5'000'000'000) << qint64(5000);
}

void TestApiService::fileSizeInMegabytes()
{
    QFETCH(qint64, bytes);
    QFETCH(qint64, megabytes);
    QCOMPARE(APIService::fileSizeInMegabytes(bytes), megabytes);
}

void TestApiService::htmlDetection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("html");
    QTest::newRow("tag") << "<b>x</b>" << true;
    QTest::newRow("doctype") << "<!DOCTYPE html>" << true;
    // A tag may be broken across lines, so the search must not stop at a newline.
    QTest::newRow("across lines") << "a <div\nclass=x> b" << true;
    QTest::newRow("lone less-than") << "1 < 2" << false;
    // A closing sign only counts after an opening one. Here the order is reversed, so the text is
    // not markup. This check decides whether a body is passed on or replaced by the default
    // message.
    QTest::newRow("greater first") << "a > b < c" << false;
    QTest::newRow("plain") << "hello" << false;
}

void TestApiService::htmlDetection()
{
    QFETCH(QString, text);
    QFETCH(bool, html);
    QCOMPARE(Utils::isHTML(text), html);
}

// Runs without a GUI application, so nothing in these tests may depend on a window or a screen.
// The class is declared in a source file, which is why its moc output is included after this line.
ONDRIX_TEST_GUILESS_MAIN(TestApiService)
#include "tst_api_service.moc"
