// The demo platform and the contract table cover each other: every route the
// demo serves under the platform's addresses is a row of the table (by method
// and path), and every row of the table (WebSockets included) reaches a route
// of the demo. Every GET row is asked of the demo, signed in as its first
// user, and each reply of success carries only what the table lists, of the
// kinds it names, as deep as the table opens it.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/platform_contract.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

class TestDemoContract : public QObject
{
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;

private Q_SLOTS:
    void initTestCase()
    {
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QString error;
        QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
        registerAllDemoRoutes(m_platform, m_data);
        QVERIFY(!m_platform.routes().isEmpty());
    }

    void everyServedRouteIsARow()
    {
        const QStringList strays = PlatformContract::instance().unlistedRoutes(m_platform);
        QVERIFY2(strays.isEmpty(), qPrintable(QStringLiteral("served, not in the table: ") + strays.join(QStringLiteral(", "))));
    }

    void everyReadServedFollowsTheTable()
    {
        const PlatformContract &contract = PlatformContract::instance();
        const QJsonObject user = m_data.users().first().toObject();
        const QString keyword = user.value("keyword").toString();
        const QByteArray bearer = "Bearer " + m_data.tokens().issue(user, "access").toLatin1();
        // What a required field is given: the demo's own values where one
        // names a thing of its data, else a small number.
        const QHash<QString, QString> values{{"keyword", keyword}, {"profile", keyword},  {"count", "12"},
                                             {"offset", "0"},      {"page_num", "1"},      {"query", "a"},
                                             {"q", "a"},           {"path", "/discover"}};
        QStringList problems;
        int answered = 0;
        for (const PlatformContract::Row &row : contract.rows()) {
            if (row.method != "GET" || !row.replyChecked)
                continue;
            RecordedRequest request;
            request.method = row.method;
            request.path = PlatformContract::samplePath(row.path);
            request.headers.append({"Authorization", bearer});
            for (const PlatformContract::Field &field : row.fields) {
                if (field.required && field.where == PlatformContract::Where::Query)
                    request.query.append({field.name, values.value(field.name, QStringLiteral("1"))});
            }
            const FakePlatform::Handler handler = m_platform.handlerReaching(row.method, request.path);
            if (!handler)
                continue;
            const ScriptedReply reply = handler(request);
            if (reply.status < 200 || reply.status >= 300 || reply.offContract || reply.dropConnection)
                continue;
            ++answered;
            problems += contract.replyBodyMismatches(row.method, request.path, reply.contentType, reply.body);
        }
        qInfo("%d of the table's reads answered with success", answered);
        for (const QString &problem : std::as_const(problems))
            qInfo("%s", qPrintable(problem));
        QVERIFY(answered > 0);
        QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size()) + " replies off the table"));
    }

    void everyRowIsServed()
    {
        const QStringList unserved = PlatformContract::instance().unservedRows(m_platform);
        QVERIFY2(unserved.isEmpty(), qPrintable(QStringLiteral("in the table, not served: ") + unserved.join(QStringLiteral(", "))));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestDemoContract)
#include "tst_demo_contract.moc"
