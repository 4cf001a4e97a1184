/*
 * Exercises the credential store against a live keyring and checks where a value really ends up by
 * going round the service: helper coroutines read, write and delete keyring entries directly, and
 * the preferences file is parsed from disk. The cases share one random keyring service name, and
 * the store is emptied and reloaded before each case so that nothing carries over. A reload stands
 * for a process restart. The executable also has a second role: one case starts it again as a
 * child whose session bus address leads nowhere, and the child reports its results as one line
 * that the parent compares whole.
 */
#include "support/test_registry.h"
#include "common/services/secure_storage_service.h"
#include "common/services/shared_preference_utils.h"
#include "common/services/cached_reply_store.h"
#include "common/services/standard_storage_service.h"
#include "support/error_capture.h"
#include "common/firebase/error_log.h"
#include "common/firebase/firebase_utils.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <memory>

#include <qt6keychain/keychain.h>

namespace {

// Looks at the keyring directly, past the service and its cache.
struct Entry {
    // Kept beside the text so that a test can tell an absent entry (EntryNotFound) from a keyring
    // that failed in another way. The text stays null unless the read succeeded.
    QKeychain::Error error;
    QString text;
};

// The names are taken by value because the coroutine suspends: a reference to a caller's temporary
// could dangle by the time it resumes.
QCoro::Task<Entry> readEntryAsync(QString service, QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    // A keychain job deletes itself after finishing by default. Its error and text are read after
    // the await, so ownership stays here and the job is deleted by hand.
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    // Starting a job returns before it has run and finished arrives through the event loop, so
    // awaiting the signal after start() does not miss it.
    co_await qCoro(job, &QKeychain::Job::finished);
    Entry e{job->error(), job->error() == QKeychain::NoError ? job->textData() : QString()};
    delete job;
    co_return e;
}

Entry keyringEntry(const QString &service, const QString &key)
{
    // waitFor runs an event loop until the task ends, which the job needs in order to make
    // progress.
    return QCoro::waitFor(readEntryAsync(service, key));
}

// Puts a value into the keyring without the service knowing, either to simulate an outside change
// or to create another application's entry. A false result covers every keyring error alike.
QCoro::Task<bool> writeEntryAsync(QString service, QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setAutoDelete(false);
    job->setKey(key);
    job->setTextData(value);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const bool ok = job->error() == QKeychain::NoError;
    delete job;
    co_return ok;
}

QCoro::Task<bool> deleteEntryAsync(QString service, QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(service);
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    // An entry that was not there counts as deleted, so the result says whether the entry is gone,
    // not whether it existed.
    const bool ok = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
    delete job;
    co_return ok;
}

QJsonObject prefsFileContent()
{
    // Saves reach the disk later than the write call, so callers run waitForSaves() first. A file
    // that is missing or does not parse to a JSON object gives an empty object, which then
    // compares as holding no keys.
    QFile f(StandardStorageService::filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// An absent key and a credential that could not be read both come back as nullopt; tests that must
// tell them apart look at keyringEntry() instead.
std::optional<QString> read(const QString &key)
{
    return QCoro::waitFor(SecureStorageService::readData(key));
}

// Uses the variant that reports success. writeData(), used further down for unawaited writes,
// returns a task without a result.
bool write(const QString &key, const QString &value)
{
    return QCoro::waitFor(SecureStorageService::tryWriteData(key, value));
}

// Name of the keyring entry in which the service records the credential keys it has written, so
// that a later run can find them for clearing. When the names need more room, further entries take
// the suffixes "-1", "-2" and so on.
const QString kIndexKey = QStringLiteral("ondrixCredentialKeyIndex");

// Points at the capture object on the stack of runWithoutKeyring() and does not own it. It is null
// in the parent process, where the counter below then gives 0.
ErrorCapture *g_errors = nullptr;

int credentialLinesInErrorLog()
{
    return g_errors ? QString::fromUtf8(g_errors->text()).count(QStringLiteral("ondrix.storage.credentials")) : 0;
}

// Run as a child process with no session bus: there is no keyring at all.
int runWithoutKeyring()
{
    using namespace std::chrono_literals;
    // As the application does: warnings go to the error listeners only.
    ErrorCapture errors;
    // The capture is in place before the first storage call, so the warning from the first failed
    // attempt is counted too.
    g_errors = &errors;
    FirebaseUtils::listenForFfErrors();
    // An hour is far longer than the child runs, so the pause that begins with the first failure
    // cannot run out by itself and disturb the request count.
    SecureStorageService::setUnreachableRetryDelayForTesting(1h);
    // A random secret makes the later file search conclusive: a match can only be a copy made by
    // this run.
    const QString secret = QStringLiteral("secret-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const bool wrote = QCoro::waitFor(SecureStorageService::tryWriteData("jwtRefreshToken", secret));
    const std::optional<QString> back = QCoro::waitFor(SecureStorageService::readData("jwtRefreshToken"));
    const bool cleared = QCoro::waitFor(SecureStorageService::clearAllData());
    // A preference does not depend on the keyring, so this write has to succeed although the
    // credential calls before it failed.
    const bool prefOk = QCoro::waitFor(SecureStorageService::tryWriteData("listingMode", "listView"));
    // Pending saves are flushed before the scan; a leaked secret still waiting to be written would
    // otherwise be missed.
    StandardStorageService::waitForSaves();
    // No plain-text copy of the secret anywhere under the child's home.
    bool leaked = false;
    // Hidden files are included, and the parent places the config and data folders under this same
    // home, so the scan reaches those too.
    QDirIterator it(qEnvironmentVariable("HOME"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(secret.toUtf8()))
            leaked = true;
    }

    // The first attempt found the keyring unreachable; the rest were answered
    // without asking again, and said so once.
    for (int i = 0; i < 200; ++i)
        QCoro::waitFor(SecureStorageService::readData("jwtAccessToken"));
    // By now one write, one read, one clear and 200 more reads have needed the keyring, 203
    // operations in total, and the expected count is still 1.
    const int requests = SecureStorageService::keyringRequestsForTesting();
    const int logged = credentialLinesInErrorLog();

    // Once the pause is over the keyring is asked again.
    SecureStorageService::setUnreachableRetryDelayForTesting(0ms);
    // With a delay of zero the pause is already over, so this read goes out again and fails again.
    // The counter moves from 1 to 2, which makes askedAgain 1.
    QCoro::waitFor(SecureStorageService::readData("jwtAccessToken"));
    const int askedAgain = SecureStorageService::keyringRequestsForTesting() - requests;

    // A keyring that answers ends the pause: with the long delay back, work
    // goes to the keyring at once (a failed read would have paused it again).
    qputenv("DBUS_SESSION_BUS_ADDRESS", qgetenv("ONDRIX_STORAGE_TEST_BUS"));
    // The shared test keyring may give a passing error while other tests set
    // up their collections; with no pause, each attempt asks it again until
    // it answers.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The first success leaves the loop with the keyring known to answer. If all 20 attempts
        // fail, the steps below fail too and recovered is reported as 0.
        if (QCoro::waitFor(SecureStorageService::tryWriteData("jwtAccessToken", "probe")))
            break;
    }
    SecureStorageService::setUnreachableRetryDelayForTesting(1h);
    // The steps are chained so that a failure skips the rest. The final clear also removes the
    // "probe" and "after" entries from the shared keyring.
    const bool recovered = QCoro::waitFor(SecureStorageService::tryWriteData("jwtRefreshToken", "after"))
        && QCoro::waitFor(SecureStorageService::readData("jwtRefreshToken")) == QStringLiteral("after")
        && QCoro::waitFor(SecureStorageService::clearAllData());

    // The parent compares this line as a whole, so names, order and spacing must match the string
    // in withoutKeyringNothingIsStoredInClear(). Booleans print as 1 or 0.
    QTextStream(stdout) << "wrote=" << wrote << " read=" << back.has_value() << " cleared=" << cleared
                        << " pref=" << prefOk << " leaked=" << leaked << " requests=" << requests
                        << " logged=" << logged << " askedAgain=" << askedAgain
                        << " recovered=" << recovered << " loggedAtEnd=" << credentialLinesInErrorLog()
                        << Qt::endl;
    // The handlers are removed and the pointer reset before the capture object goes out of scope,
    // so nothing reaches it after its destruction.
    FirebaseUtils::removeErrorHandlers();
    g_errors = nullptr;
    return 0;
}

} // namespace

class TestSecureStorageService : public QObject {
    Q_OBJECT

private:
    // Random for each run, so entries left by an earlier run or made by a parallel one in the same
    // keyring are not mistaken for ours.
    QString m_service;

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any storage path is used: init() deletes the application data folder
        // recursively, and without test mode that would be the user's real one.
        QStandardPaths::setTestModeEnabled(true);
        m_service = QStringLiteral("OndrixTest-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        SecureStorageService::setKeyringServiceForTesting(m_service);
        // The keyring must answer, or every test below is meaningless.
        QVERIFY2(QCoro::waitFor(writeEntryAsync(m_service, "probe", "1")),
                 "no usable keyring: run under dbus-run-session with scripts/with-keyring.sh");
        // The probe is removed again so that the tests start without entries of their own.
        QVERIFY(QCoro::waitFor(deleteEntryAsync(m_service, "probe")));
    }

    // The order matters. Clearing goes first, while the key index can still lead to the old
    // entries. Pending saves are then awaited, so that none recreates the folder after its
    // removal. The folder is removed because clearing keeps unsent listens. The reload comes last
    // and drops what is still in memory.
    void init()
    {
        QVERIFY(QCoro::waitFor(SecureStorageService::clearAllData()));
        StandardStorageService::waitForSaves();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        SecureStorageService::reloadForTesting();
    }

    // init() cleans up before a test, not after it, so the entries of the last test would
    // otherwise stay in the keyring.
    void cleanupTestCase() { QCoro::waitFor(SecureStorageService::clearAllData()); }

    void keysGoToTheirStore_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("credential");
        QTest::newRow("access token") << "jwtAccessToken" << true;
        QTest::newRow("refresh token") << "jwtRefreshToken" << true;
        QTest::newRow("drop password") << "dropPassword-17" << true;
        // A space, a slash and a non-ASCII letter: the id must reach the keyring and come back
        // unchanged.
        QTest::newRow("drop password, odd id") << "dropPassword-a b/ü" << true;
        // The hyphen belongs to the prefix: "dropPassword-17" is a credential, while
        // "dropPassword" and "dropPasswords-17" are preferences.
        QTest::newRow("bare drop password") << "dropPassword" << false;
        QTest::newRow("drop passwords") << "dropPasswords-17" << false;
        // Token names match as a whole and with exact case, so neither an added "2" nor capitals
        // make a credential.
        QTest::newRow("token with suffix") << "jwtAccessToken2" << false;
        QTest::newRow("other case") << "JWTACCESSTOKEN" << false;
        QTest::newRow("profile id") << "userProfileId" << false;
        QTest::newRow("profile keyword") << "userProfileKeyword" << false;
        QTest::newRow("offline listens") << "offlineListensData-abc" << false;
        QTest::newRow("own profile") << "ownProfileData-https://x/api-abc" << false;
    }

    void keysGoToTheirStore()
    {
        QFETCH(QString, key);
        QFETCH(bool, credential);
        QCOMPARE(SecureStorageService::isCredentialKey(key), credential);

        const QString value = QStringLiteral("value of ") + key;
        QVERIFY(write(key, value));
        QCOMPARE(read(key), value);
        StandardStorageService::waitForSaves();

        // Cached replies have files of their own in the cache folder.
        const bool reply = CachedReplyStore::isCachedReplyKey(key);
        const QJsonObject file = prefsFileContent();
        // The three places are checked against each other. For "dropPassword-17" the file must
        // lack the key and the keyring must hold it; for "dropPassword" the keyring lookup must
        // fail.
        QCOMPARE(file.contains(key), !credential && !reply);
        QCOMPARE(CachedReplyStore::keys().contains(key), reply);
        const Entry entry = keyringEntry(m_service, key);
        QCOMPARE(entry.error == QKeychain::NoError, credential);
        if (credential) {
            QCOMPARE(entry.text, value);
            // Not a trace of the secret in the preferences file.
            QFile f(StandardStorageService::filePath());
            // The file may not exist at all, because init() removed the folder and a credential
            // gives no reason to create it. In that case there is nothing to search.
            if (f.open(QIODevice::ReadOnly))
                QVERIFY(!f.readAll().contains(value.toUtf8()));
        }

        SecureStorageService::reloadForTesting(); // a new process
        QCOMPARE(read(key), value);
        // A longer name that begins with a stored key must not find that key's value.
        QCOMPARE(read(key + "-other"), std::nullopt);
    }

    void writeReplacesAndReadsAreCached()
    {
        QVERIFY(write("jwtAccessToken", "first"));
        QVERIFY(write("jwtAccessToken", "second"));
        QCOMPARE(read("jwtAccessToken"), QString("second"));
        // Changed behind the service's back: the cached value is served.
        QVERIFY(QCoro::waitFor(writeEntryAsync(m_service, "jwtAccessToken", "outside")));
        QCOMPARE(read("jwtAccessToken"), QString("second"));
        // Dropping the cache forces the next read to the keyring, where the outside change becomes
        // visible.
        SecureStorageService::reloadForTesting();
        QCOMPARE(read("jwtAccessToken"), QString("outside"));
    }

    // What a read would give without waiting: known once read or written,
    // never while a keyring operation is under way, never for a preference
    // or on another thread.
    void aKnownCredentialIsWhatAReadGivesAtOnce()
    {
        using Known = std::optional<std::optional<QString>>;
        QVERIFY(write("jwtAccessToken", "access"));
        SecureStorageService::reloadForTesting(); // a new process: nothing read yet
        // There are two levels of optional. An empty outer one means the answer is not known
        // without waiting; a filled outer one with an empty inner one means the key is known to be
        // absent.
        QCOMPARE(SecureStorageService::knownCredential("jwtAccessToken"), Known());
        QCOMPARE(read("jwtAccessToken"), QString("access"));
        QCOMPARE(SecureStorageService::knownCredential("jwtAccessToken"), Known(QString("access")));
        // Read and found absent: known as absent.
        QCOMPARE(read("jwtRefreshToken"), std::nullopt);
        QCOMPARE(SecureStorageService::knownCredential("jwtRefreshToken"), Known(std::optional<QString>()));

        // The task runs up to its first suspension as soon as it is called, so the write is under
        // way before anything waits for it. Serving "access" at this point would hand out a value
        // about to be replaced.
        QCoro::Task<void> writing = SecureStorageService::writeData("jwtAccessToken", "renewed");
        QCOMPARE(SecureStorageService::knownCredential("jwtAccessToken"), Known());
        QCoro::waitFor(writing);
        QCOMPARE(SecureStorageService::knownCredential("jwtAccessToken"), Known(QString("renewed")));

        QVERIFY(write("userProfileId", "7"));
        QCOMPARE(SecureStorageService::knownCredential("userProfileId"), Known());
        // Starts with a value different from the expected one, so the comparison fails if the
        // thread did not assign its result.
        Known elsewhere = Known(QString("not asked"));
        std::unique_ptr<QThread> thread(QThread::create(
            [&elsewhere] { elsewhere = SecureStorageService::knownCredential("jwtAccessToken"); }));
        thread->start();
        // Waiting for the thread to end also makes its write to the captured variable visible
        // here.
        QVERIFY(thread->wait(testsupport::kWaitTimeoutMs));
        QCOMPARE(elsewhere, Known());
    }

    // Operations started without waiting complete in the order they began.
    void unawaitedOperationsKeepTheirOrder()
    {
        QVERIFY(write("jwtRefreshToken", "old"));
        SecureStorageService::reloadForTesting();
        // The returned tasks are dropped, yet the coroutines keep running. The read that follows
        // queues behind both writes and therefore gives "b", not "a" or "old".
        SecureStorageService::writeData("jwtRefreshToken", "a");
        SecureStorageService::writeData("jwtRefreshToken", "b");
        QCOMPARE(read("jwtRefreshToken"), QString("b"));

        // If the clear ran after the write that follows it, "dropPassword-9" would be lost; if it
        // did not run before the reads, the refresh token would still be found.
        SecureStorageService::clearAllData();
        SecureStorageService::writeData("dropPassword-9", "pw");
        QCOMPARE(read("jwtRefreshToken"), std::nullopt);
        QCOMPARE(read("dropPassword-9"), QString("pw"));
        // Asks the keyring itself, since the read above could have been answered from the cache.
        QCOMPARE(keyringEntry(m_service, "dropPassword-9").text, QString("pw"));
    }

    void clearRemovesEverythingButUnsentListens()
    {
        QVERIFY(write("jwtAccessToken", "access"));
        QVERIFY(write("jwtRefreshToken", "refresh"));
        QVERIFY(write("dropPassword-1", "one"));
        QVERIFY(write("dropPassword-2", "two"));
        for (const char *key : {"userProfileId", "userProfileKeyword", "listingMode", "hideZeroBalanceAssets",
                                "userHasUsedApp-abc", "plimBalanceData", "discoverFilters"})
            QVERIFY(write(key, "x"));
        QVERIFY(QCoro::waitFor(SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(
            QJsonArray{QJsonObject{{"song_id", 5}, {"seconds", 61}}}, "offlineListensData-abc")));
        // Shows that the index existed before the clear, so that its absence afterwards means
        // something.
        QCOMPARE(keyringEntry(m_service, kIndexKey).error, QKeychain::NoError);

        QVERIFY(QCoro::waitFor(SecureStorageService::clearAllData()));

        for (const char *key : {"jwtAccessToken", "jwtRefreshToken", "dropPassword-1", "dropPassword-2",
                                "userProfileId", "userProfileKeyword", "listingMode", "plimBalanceData"})
            QCOMPARE(read(key), std::nullopt);
        // The exact error is compared because a keyring that could not be reached would fail the
        // read as well, with the entry still in place.
        for (const char *key : {"jwtAccessToken", "jwtRefreshToken", "dropPassword-1", "dropPassword-2"})
            QCOMPARE(keyringEntry(m_service, key).error, QKeychain::EntryNotFound);
        QCOMPARE(keyringEntry(m_service, kIndexKey).error, QKeychain::EntryNotFound);
        QCOMPARE(SharedPreferenceUtils::getJSONDataFromSharedPreferencesNow("offlineListensData-abc")
                     .toArray().size(), 1);

        StandardStorageService::waitForSaves();
        // Comparing the whole key list also covers "hideZeroBalanceAssets", "userHasUsedApp-abc"
        // and "discoverFilters", which are not read back above.
        QCOMPARE(prefsFileContent().keys(), QStringList{"offlineListensData-abc"});
    }

    // A later run finds what an earlier one wrote, through the key index.
    void clearInALaterRunFindsEarlierEntries()
    {
        QVERIFY(write("dropPassword-old", "pw-old"));
        QVERIFY(write("jwtAccessToken", "access"));
        // Each reload starts a new run: the first writes two keys, the second adds one and must
        // extend the index instead of replacing it, and the third clears without having written
        // anything.
        SecureStorageService::reloadForTesting();
        QVERIFY(write("dropPassword-new", "pw-new"));
        SecureStorageService::reloadForTesting();

        QVERIFY(QCoro::waitFor(SecureStorageService::clearAllData()));
        for (const char *key : {"dropPassword-old", "dropPassword-new", "jwtAccessToken"})
            QCOMPARE(keyringEntry(m_service, key).error, QKeychain::EntryNotFound);
    }

    // Enough drop passwords that their names need several index entries.
    void manyDropPasswordsAreAllCleared()
    {
        QStringList keys;
        for (int i = 0; i < 120; ++i)
            keys << SharedPreferenceUtils::getDropAccessPasswordSharedPreferencesKey(
                QUuid::createUuid().toString(QUuid::WithoutBraces));
        for (int i = 0; i < keys.size(); ++i) {
            // Keys 0 to 59 are written in the first run and 60 to 119 in the second, so the second
            // run has to continue an index it did not start.
            if (i == 60)
                SecureStorageService::reloadForTesting(); // the rest in a later run
            QVERIFY(write(keys.at(i), QString::number(i)));
        }
        // Guards the purpose of the test: if all the names fitted into one index entry, the split
        // would not be exercised.
        QCOMPARE(keyringEntry(m_service, kIndexKey + "-1").error, QKeychain::NoError);
        SecureStorageService::reloadForTesting();

        QVERIFY(QCoro::waitFor(SecureStorageService::clearAllData()));
        for (const QString &key : keys)
            QCOMPARE(keyringEntry(m_service, key).error, QKeychain::EntryNotFound);
        // The "-2" entry need not have existed; EntryNotFound is right in both cases.
        for (const QString &name : {kIndexKey, kIndexKey + "-1", kIndexKey + "-2"})
            QCOMPARE(keyringEntry(m_service, name).error, QKeychain::EntryNotFound);
    }

    // Entries of other applications under the same key names stay.
    void clearLeavesOtherServicesAlone()
    {
        const QString other = m_service + "-other";
        QVERIFY(QCoro::waitFor(writeEntryAsync(other, "jwtAccessToken", "theirs")));
        QVERIFY(write("jwtAccessToken", "ours"));
        QVERIFY(QCoro::waitFor(SecureStorageService::clearAllData()));
        QCOMPARE(keyringEntry(other, "jwtAccessToken").text, QString("theirs"));
        // Clearing the store does not touch the other service, so its entry has to be removed
        // directly.
        QVERIFY(QCoro::waitFor(deleteEntryAsync(other, "jwtAccessToken")));
    }

    // The offline worker reads tokens from its own thread and carries on there.
    void usableFromAnotherThread()
    {
        QVERIFY(write("jwtAccessToken", "from main"));
        // With the cache empty, the worker's read has to go to the keyring and wait, which is the
        // case where it could resume on the wrong thread.
        SecureStorageService::reloadForTesting();
        std::optional<QString> seen;
        bool wroteThere = false;
        bool resumedThere = true;
        QThread *worker = QThread::create([&] {
            QThread *self = QThread::currentThread();
            seen = QCoro::waitFor(SecureStorageService::readData("jwtAccessToken"));
            // Checked after each of the two waits and combined, so one resumption on another
            // thread is enough to turn the result false.
            resumedThere = resumedThere && QThread::currentThread() == self;
            wroteThere = QCoro::waitFor(SecureStorageService::tryWriteData("dropPassword-w", "from worker"));
            resumedThere = resumedThere && QThread::currentThread() == self;
        });
        worker->start();
        // Polling keeps the main thread's event loop running; a blocking wait would hold up
        // whatever the service needs done on this thread. The worker must have finished before it
        // is deleted.
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QCOMPARE(seen, QString("from main"));
        QVERIFY(wroteThere);
        QVERIFY(resumedThere);
        QCOMPARE(keyringEntry(m_service, "dropPassword-w").text, QString("from worker"));
    }

    // Without any keyring, failures are reported and nothing falls back to a
    // file. D-Bus is asked once, not on every request, and the error log says
    // so once; a keyring that comes back is used again.
    void withoutKeyringNothingIsStoredInClear()
    {
        // A fresh folder means the child's scan sees files from its own run, and the folder is
        // removed when the test ends.
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ONDRIX_STORAGE_TEST_CHILD", "1");
        // The working bus address travels under another name because the usual variable is
        // overwritten below; the child puts it back for its recovery steps.
        env.insert("ONDRIX_STORAGE_TEST_BUS", qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        env.insert("ONDRIX_KEYRING_SERVICE", m_service + "-child");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        // Nothing listens at this path in the new folder, so connecting to the bus fails.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus");
        env.remove("GNOME_KEYRING_CONTROL");
        QProcess child;
        child.setProcessEnvironment(env);
        // Starts this same executable; ONDRIX_STORAGE_TEST_CHILD in its environment sends it into
        // runWithoutKeyring() instead of the test cases.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tst_secure_storage_service")});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        QCOMPARE(child.exitCode(), 0);
        // The last field stays at 1 although the keyring was asked again and then recovered: the
        // repeated failure is not logged a second time.
        QCOMPARE(out, QString("wrote=0 read=0 cleared=0 pref=1 leaked=0 requests=1 logged=1 askedAgain=1 "
                              "recovered=1 loggedAtEnd=1"));
    }
};

static int run_secure_storage_service(int argc, char **argv)
{
    // Created before the branch because the child waits on coroutines too, and those need an event
    // loop.
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ONDRIX_STORAGE_TEST_CHILD")) {
        // The child does not go through initTestCase(), so it has to switch to the test paths
        // itself.
        QStandardPaths::setTestModeEnabled(true);
        return runWithoutKeyring();
    }
    TestSecureStorageService test;
    QTest::setMainSourcePath(__FILE__);
    return QTest::qExec(&test, argc, argv);
}
ONDRIX_TEST_CUSTOM_MAIN(run_secure_storage_service)

#include "tst_secure_storage_service.moc"
