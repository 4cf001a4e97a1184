// The demo platform's player-state socket: a connection with a valid access
// token gets the user's last song and position, progress reports move it on
// for the next connection, and a connection without a valid token is closed.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/api_test_support.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QWebSocket>
#include <QtTest>

#include <memory>

using namespace ApiTestSupport;

namespace {
// The token is percent-encoded because it travels as a query value, where a character such as "&"
// or "+" would change what the platform reads. An empty token leaves `access_token=` with nothing
// after it, which the "none" row below relies on.
QString socketUrl(const FakePlatform &platform, const QString &token)
{
    return platform.wsOrigin() + "/ws/player/?access_token=" + QString::fromLatin1(QUrl::toPercentEncoding(token));
}
} // namespace

// Qt Test runs the cases in the order they are declared, and they share one platform and one set
// of data. The seeded state must be checked before progressMovesTheStateOn, which replaces it for
// the same user.
class TestDemoPlayerSocket : public QObject {
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;

    // The reply to a last-state request on a new connection of `user`.
    QJsonObject lastState(const QString &keyword)
    {
        QWebSocket client;
        QSignalSpy received(&client, &QWebSocket::textMessageReceived);
        // Both spies exist before open(), so neither signal can be missed. The socket is local and
        // goes away on return, so a later call sees what the platform kept, not what a connection
        // remembered.
        QSignalSpy connected(&client, &QWebSocket::connected);
        client.open(QUrl(socketUrl(m_platform, accessTokenOf(keyword))));
        if (!connected.wait(5000))
            return {};
        client.sendTextMessage("{\"get_last_player_state\":true}");
        if (!received.wait(5000))
            return {};
        return QJsonDocument::fromJson(received.first().first().toString().toUtf8()).object();
    }
    // The keyword must name a user of the loaded data, because the lookup's result is dereferenced
    // directly.
    QString accessTokenOf(const QString &keyword)
    {
        return m_data.tokens().issue(*m_data.userByKeyword(keyword), "access");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
    }

    void lastStateOfTheSeededUser()
    {
        const QJsonObject reply = lastState("sam-rivers");
        QCOMPARE(reply.value("is_player_state_message"), QJsonValue(true));
        QCOMPARE(reply.value("success"), QJsonValue(true));
        QCOMPARE(reply.value("listen_data").toObject().value("entity_type"), QJsonValue("song"));
        QCOMPARE(reply.value("listen_data").toObject().value("entity_id"), QJsonValue(702));
        QCOMPARE(reply.value("player_state_data").toObject().value("last_progress_seconds"), QJsonValue(12));

        // A user who never listened has no state.
        const QJsonObject none = lastState("ivy-marsh");
        // A timeout in lastState gives an empty object, whose values are undefined and not equal
        // to false. These checks therefore pass only on a real answer.
        QCOMPARE(none.value("is_player_state_message"), QJsonValue(true));
        QCOMPARE(none.value("success"), QJsonValue(false));
    }

    void progressMovesTheStateOn()
    {
        // A listen the listen routes recorded for song 701.
        QJsonObject listens = m_data.object("player_listens");
        // A progress report carries just a listen id, so the platform needs these records to find
        // the song and the user it belongs to.
        listens.insert("9001", QJsonObject{{"song_id", 701}, {"keyword", "sam-rivers"}});
        listens.insert("9002", QJsonObject{{"song_id", 703}, {"keyword", "nova-lumen"}});
        m_data.setValue("player_listens", listens);

        QWebSocket client;
        QSignalSpy connected(&client, &QWebSocket::connected);
        client.open(QUrl(socketUrl(m_platform, accessTokenOf("sam-rivers"))));
        QVERIFY(connected.wait(testsupport::kWaitTimeoutMs));
        // Frames received earlier are counted first, so the wait below is for the two reports sent
        // here. Without that wait, lastState's new connection could ask before the reports had
        // arrived.
        const int before = m_platform.receivedFrames("/ws/player/").size();
        client.sendTextMessage("{\"listen_id\":9001,\"current_play_seconds\":27}");
        // Another user's listen moves nothing of this one.
        client.sendTextMessage("{\"listen_id\":9002,\"current_play_seconds\":33}");
        QVERIFY(m_platform.waitForFrame("/ws/player/", before + 2));

        const QJsonObject reply = lastState("sam-rivers");
        // Listen 9001 gives song 701 at 27 s. An ignored report would leave 702 at 12, and a
        // report taken from the other user's listen would show 703 at 33.
        QCOMPARE(reply.value("listen_data").toObject().value("entity_id"), QJsonValue(701));
        QCOMPARE(reply.value("player_state_data").toObject().value("last_progress_seconds"), QJsonValue(27));
    }

    void connectionsWithoutAValidTokenAreClosed_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("none") << QString();
        QTest::newRow("not a token") << "abc";
        QTest::newRow("a refresh token") << "refresh";
    }
    void connectionsWithoutAValidTokenAreClosed()
    {
        QFETCH(QString, token);
        // The word in the row stands for a real refresh token of an existing user, so the refusal
        // depends on the token's kind and not on its form.
        if (token == "refresh")
            token = m_data.tokens().issue(*m_data.userByKeyword("nova-lumen"), "refresh");
        QWebSocket client;
        QSignalSpy closed(&client, &QWebSocket::disconnected);
        client.open(QUrl(socketUrl(m_platform, token)));
        QVERIFY(closed.wait(testsupport::kWaitTimeoutMs));
        // Codes from 4000 to 4999 are left to applications by the WebSocket protocol, so 4001
        // tells this refusal apart from a normal close or a dropped connection.
        QCOMPARE(int(client.closeCode()), 4001);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestDemoPlayerSocket)
#include "tst_demo_player_socket.moc"
