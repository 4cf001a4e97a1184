// The platform's contract: the table loads whole, and the fake platform
// answers 400 naming the mismatch for an unknown route, another method, a
// field the table does not list, a required field missing, a field in the
// wrong place, an invented header or the token on a request that takes none;
// a reply field the table does not list is recorded too.

#include "support/test_registry.h"
#include "support/fake_platform.h"
#include "support/platform_contract.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {

struct Sent {
    int status = 0;
    QByteArray body;
};

} // namespace

class TestPlatformContract : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    QNetworkAccessManager m_network;

    Sent send(const QByteArray &method, const QString &path, const QList<QPair<QString, QString>> &query,
              const QList<QPair<QString, QString>> &form, const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        QUrl url(m_platform.origin() + path);
        QUrlQuery q;
        for (const auto &[name, value] : query)
            q.addQueryItem(name, value);
        url.setQuery(q);
        QNetworkRequest request(url);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply *reply = nullptr;
        if (!form.isEmpty()) {
            auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            for (const auto &[name, value] : form) {
                QHttpPart part;
                part.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"%1\"").arg(name));
                part.setBody(value.toUtf8());
                multi->append(part);
            }
            reply = m_network.sendCustomRequest(request, method, multi);
            multi->setParent(reply);
        } else {
            reply = m_network.sendCustomRequest(request, method);
        }
        std::unique_ptr<QNetworkReply> owned(reply);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10000);
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_platform.start());
        m_platform.on("GET", "/api/v1/fanmail/chats", ScriptedReply::json(QJsonObject{{"success", true}, {"chats", QJsonArray()}}));
        m_platform.on("POST", "/api/v1/dashboard/pages/join-page", ScriptedReply::json(QJsonObject{{"success", true}}));
        m_platform.on("POST", "/api/v1/auth/login", ScriptedReply::json(QJsonObject{{"success", true}}));
        m_platform.on("GET", "/api/v1/nft/nft-visuals", ScriptedReply::json(QJsonObject{{"success", true}}));
        m_platform.on("GET", "/outside/page", ScriptedReply::text("fine"));
    }
    void cleanup() { PlatformContract::clearRecorded(); }

    void theTableLoadsWhole()
    {
        const PlatformContract &contract = PlatformContract::instance();
        // Every address of the catalogue, by each method it is used with.
        QVERIFY2(contract.rows().size() >= 220, qPrintable(QString::number(contract.rows().size())));
        QVERIFY(contract.fieldCount() > 150);
        QVERIFY(contract.rowFor("GET", "/api/v1/bids"));
        QVERIFY(contract.rowFor("POST", "/api/v1/bids"));
        QVERIFY(contract.rowFor("DELETE", "/api/v1/reviews/17"));
        QVERIFY(!contract.rowFor("DELETE", "/api/v1/reviews/"));
        QVERIFY(contract.rowFor("DELETE", "/api/v1/settings/two-factor/device/delete/4/"));
        QVERIFY(contract.covers("/lead-message"));
        QVERIFY(!contract.covers("/media/song.mp3"));

        PlatformContract broken;
        QString error;
        QVERIFY(!broken.load("GET\t/api/v1/x\tsometimes\t-\t-\tx\n", &error));
        QVERIFY(error.contains("line 1"));
        QVERIFY(!broken.load("GET\t/api/v1/x\tbearer\tcount@body\t-\tx\n", &error));
    }

    void requestsAreChecked_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QStringList>("form");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("named");
        QTest::newRow("as the table says") << QByteArray("GET") << "/api/v1/fanmail/chats"
                                           << QStringList{"count", "20", "offset", "0", "is_mobile_app", "true"}
                                           << QStringList() << QByteArray() << 200 << "";
        QTest::newRow("unknown route") << QByteArray("GET") << "/api/v1/fanmail/chats-of-old" << QStringList()
                                       << QStringList() << QByteArray() << 400 << "no such route";
        QTest::newRow("another method") << QByteArray("POST") << "/api/v1/fanmail/chats" << QStringList()
                                        << QStringList{"count", "20"} << QByteArray() << 400 << "takes only GET";
        QTest::newRow("a field the table does not list")
            << QByteArray("GET") << "/api/v1/fanmail/chats" << QStringList{"count", "20", "offset", "0", "page", "2"}
            << QStringList() << QByteArray() << 400 << "\"page\"";
        QTest::newRow("a required field missing") << QByteArray("GET") << "/api/v1/fanmail/chats"
                                                  << QStringList{"count", "20"} << QStringList() << QByteArray() << 400
                                                  << "required field \"offset\"";
        QTest::newRow("a field in the wrong place")
            << QByteArray("POST") << "/api/v1/dashboard/pages/join-page" << QStringList{"groupid", "7"}
            << QStringList{"is_mobile_app", "true"} << QByteArray() << 400 << "belongs in the form";
        QTest::newRow("an invented header")
            << QByteArray("GET") << "/api/v1/nft/nft-visuals" << QStringList{"token_id", "0.0.1"} << QStringList()
            << QByteArray("X-Drop-Access-Password") << 400 << "X-Drop-Access-Password";
        QTest::newRow("the token where none is taken")
            << QByteArray("POST") << "/api/v1/auth/login" << QStringList() << QStringList{"email", "a@b.c"}
            << QByteArray("Authorization") << 400 << "bearer token";
        QTest::newRow("outside the platform's addresses") << QByteArray("GET") << "/outside/page" << QStringList()
                                                          << QStringList() << QByteArray() << 200 << "";
    }
    void requestsAreChecked()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(QStringList, form);
        QFETCH(QByteArray, header);
        QFETCH(int, status);
        QFETCH(QString, named);
        auto pairs = [](const QStringList &flat) {
            QList<QPair<QString, QString>> out;
            for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
                out.append({flat.at(i), flat.at(i + 1)});
            return out;
        };
        QList<QPair<QByteArray, QByteArray>> headers;
        if (header == "Authorization")
            headers.append({header, "Bearer abc"});
        else if (!header.isEmpty())
            headers.append({header, "secret"});
        if (status == 400)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform refuses a request: .*"));
        const Sent sent = send(method, path, pairs(query), pairs(form), headers);
        QCOMPARE(sent.status, status);
        if (status == 400) {
            const QString detail = QJsonDocument::fromJson(sent.body).object().value("detail").toString();
            QVERIFY2(detail.contains(named), qPrintable(detail));
            QCOMPARE(PlatformContract::recorded().size(), 1);
            QVERIFY(PlatformContract::recorded().first().contains(named));
            QVERIFY(!m_platform.lastRequest(path).routed);
        } else {
            QVERIFY(PlatformContract::recorded().isEmpty());
        }
    }

    void repliesAreChecked()
    {
        const PlatformContract &contract = PlatformContract::instance();
        const QJsonObject fine{{"success", true}, {"message", "ok"}, {"chats", QJsonArray()}, {"own_profile", QJsonObject()}};
        QVERIFY(contract.replyMismatches("GET", "/api/v1/fanmail/chats", fine).isEmpty());
        const QStringList extra = contract.replyMismatches("GET", "/api/v1/fanmail/chats",
                                                           QJsonObject{{"chats", QJsonArray()}, {"has_more", true}});
        QCOMPARE(extra.size(), 1);
        QVERIFY(extra.first().contains("has_more"));
        // Kinds are the table's word on each field; a reply of another kind
        // is the client's to survive, not a mismatch.
        QVERIFY(PlatformContract::kindOf({"show_load_more", "bool"}, QJsonValue(true)));
        QVERIFY(!PlatformContract::kindOf({"show_load_more", "bool"}, QJsonValue("yes")));
        QVERIFY(PlatformContract::kindOf({"accessToken", "text?"}, QJsonValue(QJsonValue::Null)));
        QVERIFY(PlatformContract::kindOf({"device_id", "id"}, QJsonValue(4)));
        QVERIFY(contract.replyMismatches("GET", "/api/v1/fanmail/chat-messages-with-profile",
                                         QJsonObject{{"show_load_more", "yes"}})
                    .isEmpty());

        // A served reply with a field the table does not list is recorded.
        m_platform.on("GET", "/api/v1/fanmail/search-profiles",
                      ScriptedReply::json(QJsonObject{{"success", true}, {"users", QJsonArray()}, {"total", 3}}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The platform would not send this reply: .*total.*"));
        QCOMPARE(send("GET", "/api/v1/fanmail/search-profiles", {{"query", "a"}}, {}).status, 200);
        QCOMPARE(PlatformContract::recorded().size(), 1);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestPlatformContract)
#include "tst_platform_contract.moc"
