// The name registry of workers: one endpoint per name, found from any
// thread, gone with its endpoint.

#include "support/test_registry.h"
#include "common/services/app_isolate_name_server.h"

#include <QThread>
#include <QtTest>

// Exercises a name registry shared by the whole process: a name registered through one
// AppIsolateNameServer is found through another and from another thread. The tests therefore share
// state, so each uses names of its own and ends by removing what it registered; a name left behind
// would stay taken.
class TestAppIsolateNameServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneEndpointPerName()
    {
        AppIsolateNameServer server;
        QObject first, second;
        QCOMPARE(server.lookupPortByName(QStringLiteral("worker")), nullptr);
        QVERIFY(server.registerPortWithName(&first, QStringLiteral("worker")));
        QVERIFY(!server.registerPortWithName(&second, QStringLiteral("worker")));
        // The name is free here, so the refusal comes from the null endpoint alone.
        QVERIFY(!server.registerPortWithName(nullptr, QStringLiteral("other")));
        // Another instance sees the same registry.
        QCOMPARE(AppIsolateNameServer().lookupPortByName(QStringLiteral("worker")), &first);

        QVERIFY(server.removePortNameMapping(QStringLiteral("worker")));
        QVERIFY(!server.removePortNameMapping(QStringLiteral("worker")));
        // The same call was refused above, so success here shows that the removal freed the name.
        QVERIFY(server.registerPortWithName(&second, QStringLiteral("worker")));
        QVERIFY(server.removePortNameMapping(QStringLiteral("worker")));
    }

    void goneEndpointFreesItsName()
    {
        AppIsolateNameServer server;
        auto *endpoint = new QObject;
        QVERIFY(server.registerPortWithName(endpoint, QStringLiteral("db")));
        delete endpoint;
        QCOMPARE(server.lookupPortByName(QStringLiteral("db")), nullptr);
        QObject replacement;
        // No removal comes first: deleting the endpoint must by itself have released the name.
        QVERIFY(server.registerPortWithName(&replacement, QStringLiteral("db")));
        QVERIFY(server.removePortNameMapping(QStringLiteral("db")));
    }

    void foundFromAnotherThread()
    {
        QObject endpoint;
        AppIsolateNameServer server;
        QVERIFY(server.registerPortWithName(&endpoint, QStringLiteral("shared")));
        QObject *seen = nullptr;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            seen = AppIsolateNameServer().lookupPortByName(QStringLiteral("shared"));
        }));
        thread->start();
        // The worker writes seen through a reference, so it may be read only once the wait has
        // confirmed that the thread ended.
        QVERIFY(thread->wait(5000));
        QCOMPARE(seen, &endpoint);
        QVERIFY(server.removePortNameMapping(QStringLiteral("shared")));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestAppIsolateNameServer)
#include "tst_app_isolate_name_server.moc"
