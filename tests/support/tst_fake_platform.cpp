/*
 * Tests FakePlatform over real local connections. Each test registers scripted routes, sends
 * requests through a QNetworkAccessManager or a QWebSocket, and then compares both what the client
 * received and what the server recorded. Requests start with send() or the manager itself, and
 * finish() runs the event loop until the reply has ended. Server and manager are made anew for
 * each test and each data row, so routes, logs and cookies never carry over.
 */
#include "support/test_registry.h"
#include "support/fake_platform.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>

using Pairs = QList<QPair<QString, QString>>;

namespace {

// Holds each byte value once, then text that looks like multipart delimiters, then zeros, so a
// parser that treats file data as text or ends it too early is caught.
QByteArray binarySample()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    // Line ends, dashes and the start of Qt's boundary inside the data must survive.
    bytes += "\r\n--\r\n\r\n--boundary_.oOo._\r\n-- \n--";
    // Appended as a counted array, because a string literal added with += would end at its first
    // zero byte.
    bytes += QByteArray(3, '\0');
    return bytes;
}

// Leaves the file name and content type unset, which is what the parser has to report for a plain
// field.
MultipartPart textPart(const QByteArray &name, const QByteArray &value)
{
    MultipartPart part;
    part.name = name;
    part.data = value;
    return part;
}

MultipartPart filePart(const QByteArray &name, const QByteArray &fileName, const QByteArray &type,
                       const QByteArray &data)
{
    MultipartPart part = textPart(name, data);
    part.fileName = fileName;
    part.contentType = type;
    return part;
}

// Flattens a part into one line, so that a failed comparison prints something readable. The data
// goes in as hex because it may hold unprintable bytes: a field x with the value 1 starts as
// "x|||31|". The first arg() call fills four places at once, which leaves %5 for the file flag.
QString describe(const MultipartPart &part)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::fromUtf8(part.name), QString::fromUtf8(part.fileName),
             QString::fromUtf8(part.contentType), QString::fromLatin1(part.data.toHex()))
        .arg(part.isFile());
}

// Keeps the order and the number of parts, so comparing two such lists also catches swapped,
// missing or extra parts.
QStringList describeAll(const QList<MultipartPart> &parts)
{
    QStringList out;
    for (const auto &part : parts)
        out.append(describe(part));
    return out;
}

} // namespace

class TestFakePlatform : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs these two around every test function, and around every row where a _data
    // function supplies rows.
    void init();
    void cleanup();

    void multipartFromQt_data();
    void multipartFromQt();
    void rawBodies_data();
    void rawBodies();
    void rawQuery_data();
    void rawQuery();
    void queryFromQUrlQuery_data();
    void queryFromQUrlQuery();

    void routeSelection_data();
    void routeSelection();
    void sequenceRepeatsLast();
    void scriptedReplies_data();
    void scriptedReplies();
    void headSendsHeadersOnly();
    void delayedReplyComesAfterLaterOnes();
    void heldRepliesWaitForRelease();
    void droppedConnectionGivesNoReply();
    void cookiesRoundTrip();

    void webSocketRoundTrip();
    void webSocketWithoutRouteIsClosed();
    void stopsWithHeldRepliesAndOpenSockets();

private:
    // The reply belongs to the manager, so tests do not delete it. A null body and an empty one
    // are sent differently, see the definition.
    QNetworkReply *send(const QByteArray &method, const QString &pathAndQuery,
                        const QByteArray &body = {}, const QByteArray &contentType = {});
    // True means only that the reply has ended, with or without an error; false means it was still
    // open at the time-out.
    bool finish(QNetworkReply *reply, int timeoutMs = 5000);

    // Declared before the manager, so that the manager is destroyed first, the same order
    // cleanup() uses.
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QNetworkAccessManager> m_nam;
};

void TestFakePlatform::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_platform->setContractChecked(false); // this server's own test asks routes of its own
    // A failed check here makes QtTest skip the test function, so the tests can rely on a
    // listening server with a known port.
    QVERIFY(m_platform->start());
    QVERIFY(m_platform->port() != 0);
    QCOMPARE(m_platform->origin(), QStringLiteral("http://127.0.0.1:%1").arg(m_platform->port()));
    QCOMPARE(m_platform->wsOrigin(), QStringLiteral("ws://127.0.0.1:%1").arg(m_platform->port()));
    // A new manager also brings an empty cookie jar and no connections left open to the server of
    // an earlier test.
    m_nam = std::make_unique<QNetworkAccessManager>();
}

void TestFakePlatform::cleanup()
{
    // The manager goes first and takes its replies along, so no client request outlives the
    // server. The server may be gone already when a test has stopped it itself; resetting an empty
    // pointer does nothing.
    m_nam.reset();
    m_platform.reset();
}

QNetworkReply *TestFakePlatform::send(const QByteArray &method, const QString &pathAndQuery,
                                      const QByteArray &body, const QByteArray &contentType)
{
    QNetworkRequest request(QUrl(m_platform->origin() + pathAndQuery));
    if (!contentType.isEmpty())
        request.setRawHeader("Content-Type", contentType);
    // Only a null array means "no body". An empty but non-null one, such as the one made from "",
    // still goes through the overload that attaches a body, of zero length. Callers choose between
    // the two by passing {} or "".
    if (body.isNull())
        return m_nam->sendCustomRequest(request, method);
    return m_nam->sendCustomRequest(request, method, body);
}

bool TestFakePlatform::finish(QNetworkReply *reply, int timeoutMs)
{
    // The finished signal may already have been emitted, and a spy made afterwards would wait in
    // vain for a second one. No event loop runs between this check and the spy, so a signal cannot
    // slip through between them.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!finished.wait(timeoutMs))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- parsing

void TestFakePlatform::multipartFromQt_data()
{
    // Each row is sent by Qt's own multipart writer and must come back unchanged, so the same list
    // serves as input and as expectation.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QList<MultipartPart>>("parts");

    QTest::newRow("text fields in order")
        << QByteArray("POST")
        << QList<MultipartPart>{textPart("email", "a@b.test"), textPart("note", "two words"),
                                textPart("name", "Grüße ✓"), textPart("empty", ""),
                                textPart("is_mobile_app", "true")};
    // The repeated name comes first because the test looks up the first field's name: here
    // "songids" must give 3, 1, 2 in the order sent.
    QTest::newRow("repeated names keep order")
        << QByteArray("POST")
        << QList<MultipartPart>{textPart("songids", "3"), textPart("other", "x"),
                                textPart("songids", "1"), textPart("songids", "2"),
                                textPart("tiers[0][name]", "Gold")};
    QTest::newRow("binary file between fields")
        << QByteArray("POST")
        << QList<MultipartPart>{textPart("title", "Cover"),
                                filePart("file", "cover art.bin", "application/octet-stream",
                                         binarySample()),
                                textPart("after", "tail")};
    // The text ends in a line end of its own. The parser may remove only the one that belongs to
    // the delimiter after it. Without a type, no Content-Type header is sent and the recorded type
    // must stay empty.
    QTest::newRow("file without type, empty file")
        << QByteArray("PUT")
        << QList<MultipartPart>{filePart("doc", "a.txt", "", "line one\r\nline two\r\n"),
                                filePart("blank", "empty.dat", "application/octet-stream", "")};
    // Three MiB are far more than one read from a socket delivers. The filler starts 0, 221, 187
    // and repeats only every 2048 bytes, so a lost stretch shows in the length and a smaller shift
    // in the content.
    QByteArray large(3 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 7919) >> 3);
    QTest::newRow("large file arrives in chunks")
        << QByteArray("POST")
        << QList<MultipartPart>{filePart("song", "take.wav", "audio/wav", large), textPart("is_mobile_app", "true")};
    // Qt has no call of its own for a DELETE with a body, which is why the test sends every row
    // through sendCustomRequest().
    QTest::newRow("delete with a body")
        << QByteArray("DELETE") << QList<MultipartPart>{textPart("id", "42"), textPart("id", "43")};
    QTest::newRow("patch") << QByteArray("PATCH") << QList<MultipartPart>{textPart("bio", "hi")};
}

void TestFakePlatform::multipartFromQt()
{
    QFETCH(QByteArray, method);
    QFETCH(QList<MultipartPart>, parts);
    m_platform->on(method, "/form", ScriptedReply::json(QJsonObject{{"success", true}}));

    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &part : parts) {
        QHttpPart http;
        // The header is put together without escaping, so names in the rows must not contain
        // quotes or backslashes. Escaped names are covered by rawBodies(), which sends its bytes
        // as written.
        QByteArray disposition = "form-data; name=\"" + part.name + '"';
        if (part.isFile())
            disposition += "; filename=\"" + part.fileName + '"';
        http.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        if (!part.contentType.isEmpty())
            http.setHeader(QNetworkRequest::ContentTypeHeader, part.contentType);
        http.setBody(part.data);
        multi->append(http);
    }
    QNetworkReply *reply =
        m_nam->sendCustomRequest(QNetworkRequest(QUrl(m_platform->origin() + "/form")), method, multi);
    // The manager reads the parts while it sends and does not take ownership. As a child of the
    // reply, the multipart object lives as long as it is needed and is deleted with it.
    multi->setParent(reply);
    QVERIFY(finish(reply));
    QCOMPARE(reply->error(), QNetworkReply::NoError);

    const RecordedRequest recorded = m_platform->lastRequest("/form");
    QCOMPARE(recorded.method, method);
    QVERIFY(recorded.header("content-type").startsWith("multipart/form-data"));
    // Checks names, file names, types and data of all parts at once, including their order.
    QCOMPARE(describeAll(recorded.parts), describeAll(parts));

    QStringList names;
    for (const auto &part : parts)
        names.append(QString::fromUtf8(part.name));
    // Repeated names must be listed as often as they were sent, not merged.
    QCOMPARE(recorded.fieldNames(), names);
    const QString first = names.first();
    QStringList values;
    // Collects what fieldValues() should return: every value sent under the first field's name, in
    // order. field() must then give the first of them.
    for (const auto &part : parts) {
        if (part.name == first.toUtf8())
            values.append(QString::fromUtf8(part.data));
    }
    QCOMPARE(recorded.fieldValues(first), values);
    QCOMPARE(recorded.field(first), values.first());
    QVERIFY(recorded.hasField(first));
    QVERIFY(!recorded.hasField("absent"));
    // A null string tells a missing field from one that was sent empty.
    QVERIFY(recorded.field("absent").isNull());
}

void TestFakePlatform::rawBodies_data()
{
    // These bodies are written by hand, to cover forms that Qt's multipart writer does not
    // produce. The expected parts are therefore listed separately.
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<MultipartPart>>("expected");

    // The boundary contains a space and a colon, so it has to be read up to the closing quote and
    // not up to the first separator.
    QTest::newRow("quoted boundary")
        << QByteArray("multipart/form-data; boundary=\"a b:c\"")
        << QByteArray("--a b:c\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n1\r\n"
                      "--a b:c\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n2\r\n--a b:c--\r\n")
        << QList<MultipartPart>{textPart("x", "1"), textPart("x", "2")};
    // Text before the first delimiter is skipped, and so is the text after the closing one, even
    // though the boundary appears in it again. Header names, parameter names and the media type
    // are matched in any case.
    QTest::newRow("unquoted boundary, preamble, epilogue, odd header case")
        << QByteArray("Multipart/Form-Data; charset=utf-8; BOUNDARY=XyZ")
        << QByteArray("ignored preamble\r\n--XyZ\r\nCONTENT-DISPOSITION: form-data; NAME=plain\r\n"
                      "content-type: text/plain\r\n\r\nvalue\r\n--XyZ--\r\nepilogue --XyZ")
        << QList<MultipartPart>{filePart("plain", QByteArray(), "text/plain", "value")};
    // With bare line feeds, the delimiter owns just the last "\n". The data before it is "B\r\n"
    // and must keep its own line end.
    QTest::newRow("bare LF line ends")
        << QByteArray("multipart/form-data; boundary=b")
        << QByteArray("--b\nContent-Disposition: form-data; name=\"a\"\n\nA\n--b\n"
                      "Content-Disposition: form-data; name=\"f\"; filename=\"x.bin\"\n\nB\r\n\n--b--\n")
        << QList<MultipartPart>{textPart("a", "A"), filePart("f", "x.bin", "", "B\r\n")};
    // A semicolon inside quotes does not end the name, and escaped quotes lose their backslashes.
    // Where both forms of the file name are given, the extended one wins: "x" gives way to the
    // decoded "ü.txt". The second part also has no data at all.
    QTest::newRow("quoted names with semicolons and escapes, extended file name")
        << QByteArray("multipart/form-data; boundary=q")
        << QByteArray("--q\r\nContent-Disposition: form-data; name=\"a;b\"; "
                      "filename=\"say \\\"hi\\\".txt\"\r\n\r\nz\r\n"
                      "--q\r\nContent-Disposition: form-data; name=\"u\"; filename=\"x\"; "
                      "filename*=UTF-8''%C3%BC.txt\r\n\r\n\r\n--q--")
        << QList<MultipartPart>{filePart("a;b", "say \"hi\".txt", "", "z"),
                                filePart("u", "ü.txt", "", "")};
    // No delimiter ends the second part, so it counts as cut off and is left out, while the
    // complete one before it stays.
    QTest::newRow("missing closing delimiter keeps earlier parts")
        << QByteArray("multipart/form-data; boundary=t")
        << QByteArray("--t\r\nContent-Disposition: form-data; name=\"kept\"\r\n\r\nyes\r\n"
                      "--t\r\nContent-Disposition: form-data; name=\"cut\"\r\n\r\nhalf")
        << QList<MultipartPart>{textPart("kept", "yes")};
    // Neither lookalike ends the part: the first does not start a line, and the second starts one
    // but goes on with another "z" after the boundary.
    QTest::newRow("boundary text inside data without a line start")
        << QByteArray("multipart/form-data; boundary=zz")
        << QByteArray("--zz\r\nContent-Disposition: form-data; name=\"d\"\r\n\r\nx--zz\r\n--zzz\r\n--zz--")
        << QList<MultipartPart>{textPart("d", "x--zz\r\n--zzz")};
    // The text is split at "&" and "=" before it is decoded, so "%26%3D%2B" becomes the value
    // "&=+" and not new fields. A bare name counts as a field with an empty value.
    QTest::newRow("urlencoded")
        << QByteArray("application/x-www-form-urlencoded")
        << QByteArray("a=1&b=x+y&c=%26%3D%2B&b=2&bare&e=&u=%C3%BC")
        << QList<MultipartPart>{textPart("a", "1"), textPart("b", "x y"), textPart("c", "&=+"),
                                textPart("b", "2"), textPart("bare", ""), textPart("e", ""),
                                textPart("u", "ü")};
    // The parts stay empty, but the test still finds the body in the log byte for byte.
    QTest::newRow("json body has no fields")
        << QByteArray("application/json") << QByteArray("{\"a\":1}") << QList<MultipartPart>{};
}

void TestFakePlatform::rawBodies()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QList<MultipartPart>, expected);

    // No route is registered for this path. The server records the request all the same, so the
    // test looks at the log and ignores the status of the reply.
    QNetworkReply *reply = send("POST", "/raw", body, contentType);
    QVERIFY(finish(reply));
    const RecordedRequest recorded = m_platform->lastRequest("/raw");
    QCOMPARE(recorded.body, body);
    QCOMPARE(recorded.header("Content-Type"), contentType);
    QCOMPARE(describeAll(recorded.parts), describeAll(expected));
}

void TestFakePlatform::rawQuery_data()
{
    QTest::addColumn<QByteArray>("encodedQuery");
    QTest::addColumn<Pairs>("expected");

    QTest::newRow("plus and %20 are spaces, %2B a plus")
        << QByteArray("q=rock+and%20roll&sum=1%2B1") << Pairs{{"q", "rock and roll"}, {"sum", "1+1"}};
    // Only the first "=" separates name and value, so "b=c=d" gives b the value "c=d".
    QTest::newRow("encoded delimiters")
        << QByteArray("a=x%26y%3Dz&b=c=d") << Pairs{{"a", "x&y=z"}, {"b", "c=d"}};
    QTest::newRow("repeated keys in order")
        << QByteArray("tag=b&is_mobile_app=true&tag=a&tag=c")
        << Pairs{{"tag", "b"}, {"is_mobile_app", "true"}, {"tag", "a"}, {"tag", "c"}};
    QTest::newRow("unicode and encoded names")
        << QByteArray("n%C3%A4me=%E2%9C%93%20ok&filters%5B0%5D=x") << Pairs{{"näme", "✓ ok"}, {"filters[0]", "x"}};
    // A bare name has a null value, "empty=" an empty one, and the gap between the two "&" makes
    // no entry.
    QTest::newRow("bare name and empty value")
        << QByteArray("refresh_token&empty=&&x=1") << Pairs{{"refresh_token", QString()}, {"empty", ""}, {"x", "1"}};
}

void TestFakePlatform::rawQuery()
{
    QFETCH(QByteArray, encodedQuery);
    QFETCH(Pairs, expected);

    // Built from encoded bytes, so that the query reaches the server exactly as the row spells it.
    QNetworkRequest request(QUrl::fromEncoded(m_platform->origin().toLatin1() + "/q?" + encodedQuery));
    QNetworkReply *reply = m_nam->get(request);
    QVERIFY(finish(reply));
    const RecordedRequest recorded = m_platform->lastRequest("/q");
    QCOMPARE(recorded.query, expected);
    for (const auto &pair : expected) {
        // For a repeated key, queryValue() must return the first value: "tag" gives b, not a or c.
        // The search cannot fail, because the pair being looked up is itself in the list.
        const auto first = std::find_if(expected.cbegin(), expected.cend(),
                                        [&](const auto &p) { return p.first == pair.first; });
        QCOMPARE(recorded.queryValue(pair.first), first->second);
        // Needed besides the comparison above, because QString treats a null and an empty string
        // as equal.
        QCOMPARE(recorded.queryValue(pair.first).isNull(), first->second.isNull());
        QVERIFY(recorded.hasQuery(pair.first));
    }
    QVERIFY(!recorded.hasQuery("absent"));
}

void TestFakePlatform::queryFromQUrlQuery_data()
{
    QTest::addColumn<Pairs>("items");
    QTest::addColumn<Pairs>("expected");

    // An unescaped "&" would start a new item and a "#" would end the query, so this row depends
    // on the client side escaping both.
    QTest::newRow("spaces, ampersand, hash, unicode")
        << Pairs{{"q", "a b"}, {"amp", "x&y"}, {"hash", "#1"}, {"u", "ünï ✓"}}
        << Pairs{{"q", "a b"}, {"amp", "x&y"}, {"hash", "#1"}, {"u", "ünï ✓"}};
    QTest::newRow("repeated keys")
        << Pairs{{"id", "1"}, {"page", "2"}, {"id", "3"}} << Pairs{{"id", "1"}, {"page", "2"}, {"id", "3"}};
    // QUrlQuery leaves "+" alone, which form decoding reads as a space;
    // a client must write "%2B" to send a plus.
    QTest::newRow("plus must be percent-encoded by the client")
        << Pairs{{"raw", "1+1"}, {"encoded", "1%2B1"}} << Pairs{{"raw", "1 1"}, {"encoded", "1+1"}};
}

void TestFakePlatform::queryFromQUrlQuery()
{
    QFETCH(Pairs, items);
    QFETCH(Pairs, expected);

    QUrlQuery query;
    for (const auto &item : items)
        query.addQueryItem(item.first, item.second);
    QUrl url(m_platform->origin() + "/q");
    url.setQuery(query);
    QNetworkReply *reply = m_nam->get(QNetworkRequest(url));
    QVERIFY(finish(reply));
    QCOMPARE(m_platform->lastRequest("/q").query, expected);
    QCOMPARE(m_platform->lastRequest("/q").queryValues(expected.first().first).first(),
             expected.first().second);
}

// ---------------------------------------------------------------- replies

void TestFakePlatform::routeSelection_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    // An exact GET route, an any-method route and a GET prefix all fit this path; the exact route
    // for the method must win.
    QTest::newRow("exact route") << QByteArray("GET") << "/api/v1/songs/list" << 200 << QByteArray("exact");
    // DELETE has no route of its own, so the one registered for "*" answers.
    QTest::newRow("exact beats prefix, any method")
        << QByteArray("DELETE") << "/api/v1/songs/list" << 200 << QByteArray("any");
    QTest::newRow("longest prefix") << QByteArray("GET") << "/api/v1/songs/7/reviews" << 200 << QByteArray("reviews");
    // Without the final slash, the path does not start with "/api/v1/songs/7/", and the shorter
    // prefix answers.
    QTest::newRow("shorter prefix") << QByteArray("GET") << "/api/v1/songs/7" << 200 << QByteArray("song");
    QTest::newRow("method of the prefix") << QByteArray("POST") << "/api/v1/songs/7" << 200 << QByteArray("post song");
    QTest::newRow("replaced registration") << QByteArray("GET") << "/replaced" << 200 << QByteArray("second");
    QTest::newRow("unrouted") << QByteArray("GET") << "/nowhere" << 404 << QByteArray("{\"detail\":\"Not found.\"}");
    // The prefix is registered for GET and POST only, so a fitting path with another method still
    // gets the 404.
    QTest::newRow("other method unrouted") << QByteArray("PUT") << "/api/v1/songs/7" << 404
                                           << QByteArray("{\"detail\":\"Not found.\"}");
}

void TestFakePlatform::routeSelection()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    // Makes a handler that holds its own copy of the tag, since it is called long after this
    // helper has returned.
    const auto tagged = [](const QByteArray &tag) {
        return [tag](const RecordedRequest &) { return ScriptedReply::text(tag); };
    };
    m_platform->on("GET", "/api/v1/songs/list", ScriptedReply::text("exact"));
    m_platform->on("*", "/api/v1/songs/list", ScriptedReply::text("any"));
    m_platform->onPrefix("GET", "/api/v1/songs/", tagged("song"));
    // Registered in lower case on purpose: the row that sends "POST" must still find it.
    m_platform->onPrefix("post", "/api/v1/songs/", tagged("post song"));
    m_platform->onPrefix("GET", "/api/v1/songs/7/", tagged("reviews"));
    m_platform->on("GET", "/replaced", ScriptedReply::text("first"));
    // The same method and path again replaces the earlier route; it does not queue a second reply.
    m_platform->on("GET", "/replaced", ScriptedReply::text("second"));

    // Has to exist before the request is sent, or the signal could be missed.
    QSignalSpy answered(m_platform.get(), &FakePlatform::requestAnswered);
    QNetworkReply *reply = send(method, path, method == "POST" ? QByteArray("") : QByteArray());
    QVERIFY(finish(reply));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(reply->readAll(), body);
    QCOMPARE(m_platform->requestCount(path), 1);
    const RecordedRequest logged = m_platform->lastRequest(path);
    QCOMPARE(logged.method, method);
    // The log keeps what was answered, and whether a route answered it.
    QCOMPARE(logged.status, status);
    // No route in this test answers with a 404 of its own, so that status can only mean that no
    // route was found.
    QCOMPARE(logged.routed, status != 404);
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.at(0).at(0).value<RecordedRequest>().status, status);
}

void TestFakePlatform::sequenceRepeatsLast()
{
    m_platform->onSequence("GET", "/seq",
                           {ScriptedReply::text("one", 500), ScriptedReply::text("two"),
                            ScriptedReply::text("last", 201)});
    // Three replies are scripted but four requests are sent: once the list is used up, its last
    // reply is given again.
    const QList<QPair<int, QByteArray>> expected{{500, "one"}, {200, "two"}, {201, "last"}, {201, "last"}};
    for (const auto &step : expected) {
        QNetworkReply *reply = send("GET", "/seq");
        QVERIFY(finish(reply));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), step.first);
        QCOMPARE(reply->readAll(), step.second);
        QCOMPARE(m_platform->lastRequest("/seq").status, step.first);
    }
    QCOMPARE(m_platform->requestCount("/seq"), 4);
    // The fourth request is already logged, so even a time-out of zero succeeds. A fifth never
    // comes, and the call must give up after 20 ms with false.
    QVERIFY(m_platform->waitForRequest("/seq", 4, 0));
    QVERIFY(!m_platform->waitForRequest("/seq", 5, 20));
}

void TestFakePlatform::scriptedReplies_data()
{
    QTest::addColumn<ScriptedReply>("scripted");
    QTest::addColumn<QByteArray>("expectedBody");
    QTest::addColumn<QByteArray>("expectedType");

    // QJsonObject keeps its keys sorted, which is why "id" comes before "success" in the expected
    // text.
    ScriptedReply created = ScriptedReply::json(QJsonObject{{"success", true}, {"id", 5}}, 201);
    // Both lines must be sent. Qt joins repeated headers when they are read, so the test expects
    // "abc, def".
    created.headers = {{"X-Trace", "abc"}, {"X-Trace", "def"}};
    QTest::newRow("json with repeated headers")
        << created << QByteArray("{\"id\":5,\"success\":true}") << QByteArray("application/json");
    QTest::newRow("markup error page")
        << ScriptedReply::text("<html>bad gateway</html>", 502, "text/html") << QByteArray("<html>bad gateway</html>")
        << QByteArray("text/html");
    QTest::newRow("json array") << ScriptedReply::json(QJsonArray{1, "a"}) << QByteArray("[1,\"a\"]")
                                << QByteArray("application/json");
    QTest::newRow("json scalar") << ScriptedReply::json(QJsonValue("t\"x")) << QByteArray("\"t\\\"x\"")
                                 << QByteArray("application/json");
    ScriptedReply typed = ScriptedReply::text("x", 200, "text/plain");
    // The reply's own header replaces the type passed to text(), whatever its case. If both were
    // sent, Qt would return them joined and the comparison would fail.
    typed.headers = {{"content-type", "application/problem+json"}};
    QTest::newRow("own content type header wins") << typed << QByteArray("x") << QByteArray("application/problem+json");
    // With an empty type, no Content-Type header may be sent; reading a missing header gives an
    // empty array, equal to the expected one.
    QTest::newRow("no content") << ScriptedReply::text("", 204, "") << QByteArray() << QByteArray();
}

void TestFakePlatform::scriptedReplies()
{
    QFETCH(ScriptedReply, scripted);
    QFETCH(QByteArray, expectedBody);
    QFETCH(QByteArray, expectedType);

    m_platform->on("GET", "/r", scripted);
    QNetworkReply *reply = send("GET", "/r");
    QVERIFY(finish(reply));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), scripted.status);
    QCOMPARE(reply->readAll(), expectedBody);
    QCOMPARE(reply->rawHeader("Content-Type"), expectedType);
    // Has an effect only in the row that scripts X-Trace. The content type header of the other row
    // is checked above.
    for (const auto &header : scripted.headers) {
        if (header.first == "X-Trace")
            QCOMPARE(reply->rawHeader("X-Trace"), QByteArray("abc, def"));
    }
}

void TestFakePlatform::headSendsHeadersOnly()
{
    // Registered for GET alone: a HEAD request must be answered by that route, while the log still
    // says HEAD.
    m_platform->on("GET", "/media/a.wav",
                   ScriptedReply::text(QByteArray(1000, 'x'), 200, "audio/wav").withHeader("Accept-Ranges", "bytes"));
    QNetworkReply *reply = m_nam->head(QNetworkRequest(QUrl(m_platform->origin() + "/media/a.wav")));
    QVERIFY(finish(reply));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->rawHeader("Content-Length"), QByteArray("1000"));
    QCOMPARE(reply->rawHeader("Content-Type"), QByteArray("audio/wav"));
    QCOMPARE(reply->rawHeader("Accept-Ranges"), QByteArray("bytes"));
    // Body bytes sent in spite of HEAD would be taken for the start of the next reply on the
    // connection, which is what the second request tests.
    QVERIFY(reply->readAll().isEmpty());
    QCOMPARE(m_platform->lastRequest("/media/a.wav").method, QByteArray("HEAD"));

    // The connection stays usable after a reply without body.
    QNetworkReply *next = send("GET", "/media/a.wav");
    QVERIFY(finish(next));
    QCOMPARE(next->readAll().size(), 1000);
}

void TestFakePlatform::delayedReplyComesAfterLaterOnes()
{
    m_platform->on("GET", "/slow", ScriptedReply::text("slow").withDelay(400));
    m_platform->on("GET", "/fast", ScriptedReply::text("fast"));
    QNetworkReply *slow = send("GET", "/slow");
    // Makes sure the slow request has arrived before the fast one is sent, so the order of the
    // replies is due to the delay alone.
    QVERIFY(m_platform->waitForRequest("/slow"));
    QNetworkReply *fast = send("GET", "/fast");
    QVERIFY(finish(fast));
    // Holds only while a local round trip takes less than the 400 ms delay; a much shorter delay
    // would make this check depend on the machine's load.
    QVERIFY(!slow->isFinished());
    QVERIFY(finish(slow));
    QCOMPARE(slow->readAll(), QByteArray("slow"));
}

void TestFakePlatform::heldRepliesWaitForRelease()
{
    // The handler answers with the request's own field, so each reply can be matched to the
    // request it belongs to.
    m_platform->on("POST", "/held", [](const RecordedRequest &request) {
        return ScriptedReply::text("echo " + request.field("n").toUtf8()).held();
    });
    QNetworkReply *first = send("POST", "/held", "n=1", "application/x-www-form-urlencoded");
    QNetworkReply *second = send("POST", "/held", "n=2", "application/x-www-form-urlencoded");
    QNetworkReply *abandoned = send("POST", "/held", "n=3", "application/x-www-form-urlencoded");
    // All three must be held before the test goes on, otherwise the counts below and the release
    // could miss one that is still on its way.
    QVERIFY(m_platform->waitForHeld(3));
    QCOMPARE(m_platform->heldCount(), 3);

    // A client that gives up frees its held slot; releasing it later is harmless.
    abandoned->abort();
    // The server learns of the abort only when the connection closes, so the count is polled
    // instead of read once.
    QTRY_COMPARE(m_platform->heldCount(), 2);
    QVERIFY(!first->isFinished());
    QVERIFY(!second->isFinished());

    // One call releases every reply still held, and each goes to its own client.
    m_platform->releaseHeld();
    QVERIFY(finish(first));
    QVERIFY(finish(second));
    QCOMPARE(first->readAll(), QByteArray("echo 1"));
    QCOMPARE(second->readAll(), QByteArray("echo 2"));
    QCOMPARE(m_platform->heldCount(), 0);
}

void TestFakePlatform::droppedConnectionGivesNoReply()
{
    m_platform->on("GET", "/drop", ScriptedReply().dropped());
    QNetworkReply *reply = send("GET", "/drop");
    // A failed reply has finished too, so this succeeds; the error and the missing status are what
    // show that the connection was dropped.
    QVERIFY(finish(reply));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    QVERIFY(!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    // The client may resend once on a closed connection before it gives up.
    QVERIFY(m_platform->requestCount("/drop") >= 1);
}

void TestFakePlatform::cookiesRoundTrip()
{
    m_platform->on("POST", "/api/v1/auth/login",
                   ScriptedReply::json(QJsonObject{{"success", true}})
                       .withCookie("sessionid", "s3ss", "Path=/; HttpOnly; SameSite=Lax")
                       .withCookie("csrftoken", "c5rf"));
    m_platform->on("GET", "/me", ScriptedReply::json(QJsonObject{}));

    QNetworkReply *login = send("POST", "/api/v1/auth/login", "", "application/x-www-form-urlencoded");
    QVERIFY(finish(login));
    // The two cookies must arrive as separate headers for the jar to store both. The jar sends
    // them back by itself with the next request.
    QCOMPARE(m_nam->cookieJar()->cookiesForUrl(QUrl(m_platform->origin())).size(), 2);

    // Built by hand because send() has no parameter for further headers.
    QNetworkRequest request(QUrl(m_platform->origin() + "/me"));
    request.setRawHeader("Authorization", "Bearer tok");
    QNetworkReply *me = m_nam->get(request);
    QVERIFY(finish(me));
    const RecordedRequest recorded = m_platform->lastRequest("/me");
    QCOMPARE(recorded.cookie("sessionid"), QByteArray("s3ss"));
    QCOMPARE(recorded.cookie("csrftoken"), QByteArray("c5rf"));
    QVERIFY(recorded.cookie("absent").isNull());
    QCOMPARE(recorded.header("authorization"), QByteArray("Bearer tok"));
    // The login went out while the jar was still empty, so its record must show no cookie.
    QVERIFY(m_platform->lastRequest("/api/v1/auth/login").cookie("sessionid").isNull());
}

// ---------------------------------------------------------------- WebSocket

void TestFakePlatform::webSocketRoundTrip()
{
    QStringList seenByHandler;
    // The final slash makes this a prefix route, so it also takes "/ws/player/p42". The handler
    // keeps a reference to the local list, so it may run only while this function does.
    m_platform->onWebSocket("/ws/player/", [&](QWebSocket *socket, const RecordedRequest &upgrade) {
        seenByHandler.append(upgrade.queryValue("token"));
        // The last section of the path is "p42", which makes the greeting "hello p42".
        socket->sendTextMessage("hello " + upgrade.path.section('/', -1));
    });
    m_platform->on("GET", "/before", ScriptedReply::text("ok"));
    // An ordinary request first, so that the log below shows both kinds in the order they came.
    QVERIFY(finish(send("GET", "/before")));

    QWebSocket client;
    QSignalSpy received(&client, &QWebSocket::textMessageReceived);
    client.open(QUrl(m_platform->wsOrigin() + "/ws/player/p42?token=a%2Bb&mode=x+y"));
    QVERIFY(m_platform->waitForSocket("/ws/player/"));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("hello p42"));
    QCOMPARE(seenByHandler, QStringList{"a+b"});

    m_platform->sendFrame("/ws/player/", "{\"type\":\"state\"}");
    // No open socket has this path, so the frame must reach nobody.
    m_platform->sendFrame("/ws/fanmail/", "not for this socket");
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received.at(1).at(0).toString(), QStringLiteral("{\"type\":\"state\"}"));

    client.sendTextMessage("first");
    client.sendTextMessage("second ✓");
    QVERIFY(m_platform->waitForFrame("/ws/player/p42", 2));
    // The shorter prefix covers every socket below it, and the frames must be in the order sent.
    QCOMPARE(m_platform->receivedFrames("/ws/"), (QStringList{"first", "second ✓"}));
    QVERIFY(m_platform->receivedFrames("/ws/fanmail/").isEmpty());

    const QList<RecordedRequest> log = m_platform->requests();
    // The upgrade is logged like any other request, as a GET with status 101, while frames add no
    // entries.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).path, QStringLiteral("/before"));
    QVERIFY(log.at(1).webSocket);
    QCOMPARE(log.at(1).method, QByteArray("GET"));
    QCOMPARE(log.at(1).path, QStringLiteral("/ws/player/p42"));
    QCOMPARE(log.at(1).status, 101);
    QVERIFY(log.at(1).routed);
    QCOMPARE(log.at(1).query, (Pairs{{"token", "a+b"}, {"mode", "x y"}}));
    QVERIFY(!log.at(1).header("sec-websocket-key").isEmpty());

    QSignalSpy closed(&client, &QWebSocket::disconnected);
    m_platform->closeSockets("/ws/player/", QWebSocketProtocol::CloseCodeGoingAway);
    QVERIFY(closed.wait(testsupport::kWaitTimeoutMs));
    QCOMPARE(client.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    // The server drops its side of the socket on its own time, so the list is polled after the
    // client has seen the close.
    QTRY_VERIFY(m_platform->sockets("/ws/").isEmpty());
}

void TestFakePlatform::webSocketWithoutRouteIsClosed()
{
    // Without a final slash the route fits this path alone, so "/ws/exact/deeper" finds none.
    m_platform->onWebSocket("/ws/exact", [](QWebSocket *, const RecordedRequest &) {});
    // Expects a warning from the client socket about the refused handshake. QtTest fails the test
    // if no message matches.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("WebSocket received"));
    QWebSocket client;
    QSignalSpy connected(&client, &QWebSocket::connected);
    QSignalSpy closed(&client, &QWebSocket::disconnected);
    client.open(QUrl(m_platform->wsOrigin() + "/ws/exact/deeper?x=1"));
    QVERIFY(closed.wait(testsupport::kWaitTimeoutMs));
    // The upgrade itself must be refused: a socket that opens and closes at once would have
    // emitted connected first.
    QCOMPARE(connected.size(), 0);
    QCOMPARE(m_platform->requestCount("/ws/exact/deeper"), 1);
    QVERIFY(m_platform->lastRequest("/ws/exact/deeper").webSocket);
    QCOMPARE(m_platform->lastRequest("/ws/exact/deeper").queryValue("x"), QStringLiteral("1"));
    QCOMPARE(m_platform->lastRequest("/ws/exact/deeper").status, 404);
    QVERIFY(!m_platform->lastRequest("/ws/exact/deeper").routed);
    QVERIFY(m_platform->sockets("/ws/").isEmpty());
}

void TestFakePlatform::stopsWithHeldRepliesAndOpenSockets()
{
    m_platform->on("GET", "/held", ScriptedReply::text("never").held());
    m_platform->onWebSocket("/ws/", [](QWebSocket *, const RecordedRequest &) {});
    QNetworkReply *held = send("GET", "/held");
    QWebSocket client;
    QSignalSpy closed(&client, &QWebSocket::disconnected);
    client.open(QUrl(m_platform->wsOrigin() + "/ws/a"));
    // Both waits are needed, so that the server really has a held reply and an open socket when it
    // is stopped.
    QVERIFY(m_platform->waitForHeld(1));
    QVERIFY(m_platform->waitForSocket("/ws/"));

    // Destroys the server in the middle of the test. The client sides must then end with an error
    // and a disconnect instead of hanging.
    m_platform.reset();
    QVERIFY(finish(held));
    QVERIFY(held->error() != QNetworkReply::NoError);
    // The disconnect may already have come while finish() ran the event loop, and wait() would
    // then wait for a second one, so the count is checked first.
    QVERIFY(closed.size() == 1 || closed.wait(testsupport::kWaitTimeoutMs));
}

// Registers the class under this file's base name and runs it with a QCoreApplication, which is
// enough for the event loop the network classes need.
ONDRIX_TEST_GUILESS_MAIN(TestFakePlatform)
#include "tst_fake_platform.moc"
