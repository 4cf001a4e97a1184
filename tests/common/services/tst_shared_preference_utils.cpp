/*
 * Checks how JSON values are turned into text, stored under a key and read back, and how composite
 * keys are spelled. Values go in through SharedPreferenceUtils, the raw text is inspected through
 * StandardStorageService, and the value is then read again by both the awaited and the immediate
 * getter, which must agree. Text that does not parse is planted directly through
 * SecureStorageService. The tests share one on-disk store and its in-memory state, so init() wipes
 * both before each test or data row.
 */
#include "support/test_registry.h"
#include "common/services/secure_storage_service.h"
#include "common/services/shared_preference_utils.h"
#include "common/services/standard_storage_service.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

class TestSharedPreferenceUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Must run before anything touches the store: test mode redirects the standard locations, so
    // the recursive delete in init() hits a test folder and not the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Pending saves have to finish first, or one could recreate the file after the folder is
        // deleted. The reload comes last so that no values from the previous test remain in
        // memory.
        StandardStorageService::waitForSaves();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        StandardStorageService::reloadForTesting();
    }

    // An empty text column means that the exact stored form is not compared for that row.
    // QJsonObject keeps its keys sorted, so the expected text runs id, owner, price, tags, title
    // and not in the order written here.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        const QJsonObject object{{"id", 12},
                                 {"title", "Lá \"x\""},
                                 {"price", 2.5},
                                 {"tags", QJsonArray{"a", 1, true, QJsonValue::Null}},
                                 {"owner", QJsonObject{{"keyword", "abc"}}}};
        QTest::newRow("object") << QJsonValue(object)
                                << "{\"id\":12,\"owner\":{\"keyword\":\"abc\"},\"price\":2.5,\"tags\":[\"a\",1,true,null],\"title\":\"Lá \\\"x\\\"\"}";
        QTest::newRow("list of objects") << QJsonValue(QJsonArray{object, QJsonObject{}})
                                         << QString();
        QTest::newRow("empty list") << QJsonValue(QJsonArray{}) << "[]";
        QTest::newRow("empty object") << QJsonValue(QJsonObject{}) << "{}";
        QTest::newRow("text") << QJsonValue("plain") << "\"plain\"";
        QTest::newRow("whole number") << QJsonValue(42) << "42";
        // This is 2^53 + 1, which a double cannot hold; passing through one would give
        // 9007199254740992. The row therefore fails if integers lose their 64-bit form on the way.
        QTest::newRow("large integer") << QJsonValue(qint64(9007199254740993)) << "9007199254740993";
        QTest::newRow("real") << QJsonValue(-0.1) << "-0.1";
        QTest::newRow("true") << QJsonValue(true) << "true";
        QTest::newRow("false") << QJsonValue(false) << "false";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "null";
    }

    void valuesRoundTrip()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        const QString key = QStringLiteral("walletPageData");
        QVERIFY(QCoro::waitFor(SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(value, key)));
        const std::optional<QString> stored = StandardStorageService::readDataNow(key);
        QVERIFY(stored);
        if (!text.isEmpty())
            QCOMPARE(*stored, text);
        QVERIFY(!stored->contains(QLatin1Char('\n')));

        // Dropping the in-memory state makes the two reads below depend on what was saved to disk.
        StandardStorageService::reloadForTesting();
        QCOMPARE(QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences(key)), value);
        QCOMPARE(SharedPreferenceUtils::getJSONDataFromSharedPreferencesNow(key), value);
    }

    // Covers blank text, plain words, input that stops early, and input such as "1,2" or "[1]]"
    // that starts with a valid value but has something left over, which must not yield the leading
    // part.
    void unusableTextReadsAsNull_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   \t ";
        QTest::newRow("not json") << "gridView";
        QTest::newRow("truncated") << "{\"a\":";
        QTest::newRow("two values") << "1,2";
        QTest::newRow("extra bracket") << "[1]]";
        QTest::newRow("stray close") << "]";
    }

    void unusableTextReadsAsNull()
    {
        QFETCH(QString, text);
        // Written as raw text, since storing through SharedPreferenceUtils would encode it as a
        // valid JSON string.
        QCoro::waitFor(SecureStorageService::writeData("discoverFilters", text));
        const QJsonValue v = QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences("discoverFilters"));
        QVERIFY(v.isNull());
        QVERIFY(SharedPreferenceUtils::getJSONDataFromSharedPreferencesNow("discoverFilters").isNull());
    }

    void missingKeyReadsAsNull()
    {
        QVERIFY(QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences("plimRateData")).isNull());
        QVERIFY(SharedPreferenceUtils::getJSONDataFromSharedPreferencesNow("jwtAccessToken").isNull());
    }

    void keyBuilders_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        QTest::newRow("app use") << SharedPreferenceUtils::getAppUseSharedPreferencesKey("abc")
                                 << "userHasUsedApp-abc";
        // The keyword here is the four-letter text "null", and it is appended like any other
        // keyword.
        QTest::newRow("app use, no keyword") << SharedPreferenceUtils::getAppUseSharedPreferencesKey("null")
                                             << "userHasUsedApp-null";
        QTest::newRow("own profile")
            << SharedPreferenceUtils::getOwnProfileDataSharedPreferencesKey("https://ondrix.com/api/v1/user/", "abc")
            << "ownProfileData-https://ondrix.com/api/v1/user/-abc";
        QTest::newRow("drop password") << SharedPreferenceUtils::getDropAccessPasswordSharedPreferencesKey("77")
                                       << "dropPassword-77";
        // The arguments become compact JSON inside the key, with names in sorted order:
        // section_type is given first but genres leads the result. The same arguments in another
        // order therefore give the same key.
        QTest::newRow("home section")
            << SharedPreferenceUtils::getHomeSectionDataSharedPreferencesKey(
                   QJsonObject{{"section_type", "top_songs"}, {"page", 1}, {"genres", QJsonArray{"rock", "pop"}}},
                   "abc")
            << "homePageSectionListingsData-abc-{\"genres\":[\"rock\",\"pop\"],\"page\":1,\"section_type\":\"top_songs\"}";
        QTest::newRow("home section, no arguments")
            << SharedPreferenceUtils::getHomeSectionDataSharedPreferencesKey(QJsonObject{}, "null")
            << "homePageSectionListingsData-null-{}";
    }

    void keyBuilders()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    // The key carries an id after its prefix, so the credential check has to recognise
    // "dropPassword-77" as built and not just a fixed name. The app-use key is the
    // counter-example.
    void dropPasswordKeyIsACredential()
    {
        QVERIFY(SecureStorageService::isCredentialKey(
            SharedPreferenceUtils::getDropAccessPasswordSharedPreferencesKey("77")));
        QVERIFY(!SecureStorageService::isCredentialKey(SharedPreferenceUtils::getAppUseSharedPreferencesKey("abc")));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestSharedPreferenceUtils)
#include "tst_shared_preference_utils.moc"
