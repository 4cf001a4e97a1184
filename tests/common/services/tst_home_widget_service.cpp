// The home-screen widget's services: refreshing does nothing, a widget's
// link reaches the object database as its lower-cased host, failures stay
// silent.

#include "support/test_registry.h"
#include "common/services/home_widget_service.h"
#include "common/services/isolates_data_sync_service.h"
#include "common/services/object_database_service.h"
#include "support/temporary_documents.h"

#include <QCoroTask>
#include <QtTest>

namespace {

// Reads the value back through the open database, so initialize() must have finished before the
// first call. A missing link shows up here as a null value.
objectdb::Value handedOver()
{
    return HiveStorageService::database()
        .openBox(QString::fromLatin1(HiveStorageUtils::hiveStorageBoxName))
        ->get(QString::fromLatin1(HiveStorageUtils::nativeHomeWidgetDataKey));
}

} // namespace

class TestHomeWidgetService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both redirections come before initialize(), because the database takes its folder from
        // the documents location when it opens.
        QStandardPaths::setTestModeEnabled(true);
        testsupport::useTemporaryDocumentsFolder();
        QCoro::waitFor(HiveStorageService::initialize());
    }

    void refreshingDoesNothing()
    {
        // A known text goes in first, so an init() or update that wrote or cleared the key would
        // show in the comparison below.
        QCoro::waitFor(IsolatesDataSyncService::sendDataToMainIsolate(QStringLiteral("before")));
        QCoro::waitFor(HomeWidgetService::instance().init());
        QCoro::waitFor(HomeWidgetService::instance().setLatestPlayDataOnHomeScreenWidget(true));
        QCoro::waitFor(HomeWidgetService::instance().setLatestPlayDataOnHomeScreenWidget());
        QCOMPARE(handedOver(), objectdb::Value("before"));
        QCOMPARE(&HomeWidgetService::instance(), &HomeWidgetService::instance());
    }

    void linkHostReachesTheDatabase()
    {
        QCoro::waitFor(HomeWidgetService::instance().homeWidgetActionsCallback(QUrl(QStringLiteral("ondrixapp://PlayNext?x=1"))));
        QCOMPARE(handedOver(), objectdb::Value("playnext"));

        // No link still counts as a write: it replaces the playnext stored above with null.
        QCoro::waitFor(HomeWidgetService::instance().homeWidgetActionsCallback(std::nullopt));
        QVERIFY(handedOver().isNull());

        // Not awaited by its caller, it still arrives.
        HomeWidgetService::instance().homeWidgetActionsUriHandler(QUrl(QStringLiteral("ondrixapp://Pause")));
        // QTRY_COMPARE keeps the event loop running while it retries, which gives the unawaited
        // task the chance to finish.
        QTRY_COMPARE(handedOver(), objectdb::Value("pause"));
    }

    void failuresStaySilent()
    {
        // A folder where the box file belongs makes the box impossible to write.
        const QString box = QString::fromLatin1(HiveStorageUtils::hiveStorageBoxName);
        const QString blocker = HiveStorageService::database().boxPath(box);
        // The earlier tests left a box file at this path, and mkpath() cannot create a folder
        // where a file stands.
        HiveStorageService::database().deleteBoxFromDisk(box);
        QVERIFY(QDir().mkpath(blocker));
        // Nothing is compared afterwards: the test passes once both waits return, for a text as
        // well as for no value.
        QCoro::waitFor(IsolatesDataSyncService::sendDataToMainIsolate(QStringLiteral("lost")));
        QCoro::waitFor(IsolatesDataSyncService::sendDataToMainIsolate(std::nullopt));
        QVERIFY(QDir(blocker).removeRecursively());
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestHomeWidgetService)
#include "tst_home_widget_service.moc"
