// The drafts of each profile: their own lists of names, drafts that no longer
// read set aside with their bytes, the older shared list handed to the
// profile that owns each draft, the password kept in the credential store,
// and edits that re-read the stored draft first.

#include "support/test_registry.h"
#include "common/services/drop_draft_store.h"
#include "common/services/object_database_service.h"
#include "common/services/object_db/errors.h"
#include "common/services/secure_storage_service.h"
#include "support/temporary_documents.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QtTest>

using namespace drop_draft;

namespace {

// Runs each case against an on-disk database and a credential store that start out empty, so no
// draft, name or password is left over from an earlier test. Drafts go in through DropDraftStore,
// and the outcome is read back from the listing, the name lists, the stored passwords or the raw
// files. The store's calls are coroutines, and the wait overloads turn them into blocking calls,
// which keeps each test a straight sequence. The tests reuse the same profile names, so they
// depend on init running before each of them.
template <typename T>
T wait(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}
// For a task without a result, overload resolution prefers this plain function over the template
// above. waitFor runs an event loop until the coroutine ends, so the next statement sees its
// effects.
void wait(QCoro::Task<void> &&task)
{
    QCoro::waitFor(std::move(task));
}

// Allocates dropDetails as well, since the helpers and tests dereference it without a check. All
// tiers get the same creator, so the tests address them by index.
std::shared_ptr<Drop> draftNamed(const QString &name, int tiers = 0)
{
    auto d = std::make_shared<Drop>();
    d->dropDetails = std::make_shared<DropDetails>();
    d->dropDetails->dropName = name;
    for (int i = 0; i < tiers; ++i)
        d->tiers.append(newTier(CreatorProfile{1, QStringLiteral("Nova"), QStringLiteral("nova"), {}}));
    return d;
}

// Keeps the order of the listing, so a comparison checks the order of the drafts as well as their
// names.
QStringList namesOf(const DropDraftStore::Listing &listing)
{
    QStringList out;
    for (const auto &e : listing.drafts)
        out << e.drop->dropDetails->dropName;
    return out;
}

// Joins the raw bytes of every file that opens under the data folder, so a test can search for
// text whatever file it landed in. The set-aside test finds its marker this way, which shows that
// stored text is searchable and gives the password test's empty search its meaning.
QByteArray allDraftBytes()
{
    QByteArray all;
    QDirIterator it(HiveStorageService::dataFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

// Puts a value that is no draft under a draft's key.
void spoil(const QString &profile, const QString &boxName)
{
    // Goes past DropDraftStore straight to the box, with the collection and key that belong to the
    // profile's draft. The name stays in the profile's list, so the next listing runs into the bad
    // value.
    auto collection = wait(HiveStorageService::openCollection(DropDraftStore::collectionName(profile), {boxName}));
    collection->openBox(boxName)->put(QString::fromLatin1(HiveStorageService::dropAutoSaveKey),
                                      objectdb::Value(QStringLiteral("not a draft")));
}

} // namespace

class TestDropDraftStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::useTemporaryDocumentsFolder(); }

    // The database is closed before its folder is deleted and opened again afterwards, so nothing
    // loaded from the old files is carried into the test. The credential store is cleared in a
    // step of its own, because deleting the database folder does not cover it.
    void init()
    {
        wait(HiveStorageService::initialize());
        HiveStorageService::database().close();
        QDir(HiveStorageService::dataFolder()).removeRecursively();
        HiveStorageService::database().open();
        QVERIFY(wait(SecureStorageService::clearAllData()));
    }

    void eachProfileListsOnlyItsOwnDrafts()
    {
        const QString a1 = wait(DropDraftStore::create(QStringLiteral("ana"), draftNamed(QStringLiteral("A1"))));
        const QString b1 = wait(DropDraftStore::create(QStringLiteral("ben"), draftNamed(QStringLiteral("B1"))));
        // The two tiers let the load at the end show that this draft still has its content after
        // its neighbour was deleted.
        const QString a2 = wait(DropDraftStore::create(QStringLiteral("ana"), draftNamed(QStringLiteral("A2"), 2)));
        QVERIFY(a1 != a2);
        QCOMPARE(wait(DropDraftStore::draftNames(QStringLiteral("ana"))), (QStringList{a1, a2}));
        QCOMPARE(wait(DropDraftStore::draftNames(QStringLiteral("ben"))), QStringList{b1});
        QCOMPARE(namesOf(wait(DropDraftStore::list(QStringLiteral("ana")))), (QStringList{"A1", "A2"}));
        QCOMPARE(namesOf(wait(DropDraftStore::list(QStringLiteral("ben")))), QStringList{"B1"});

        // Deleting under one profile leaves the other's drafts and names.
        wait(DropDraftStore::remove(QStringLiteral("ana"), a1));
        QCOMPARE(wait(DropDraftStore::draftNames(QStringLiteral("ana"))), QStringList{a2});
        QCOMPARE(namesOf(wait(DropDraftStore::list(QStringLiteral("ben")))), QStringList{"B1"});
        QVERIFY(!wait(DropDraftStore::load(QStringLiteral("ana"), a1)));
        QCOMPARE(wait(DropDraftStore::load(QStringLiteral("ana"), a2))->tiers.size(), 2);
    }

    void aNameIsKeptWhenItsDraftIsMissing()
    {
        const QString a1 = wait(DropDraftStore::create(QStringLiteral("ana"), draftNamed(QStringLiteral("A1"))));
        // A name whose first save has not landed.
        const QString pending = QStringLiteral("pending-draft");
        // Writes ana's list of names directly, with one name that has no stored draft behind it.
        wait(HiveStorageService::setSimpleData(QString::fromLatin1(HiveStorageService::mintNFTDropBoxNamesListAutoSaveBox),
                                               objectdb::Value(QStringList{a1, pending}),
                                               DropDraftStore::namesKey(QStringLiteral("ana"))));
        // A missing draft is left out of the listing, but unlike an unreadable one it keeps its
        // name in the list, so a later save under that name makes it appear.
        QCOMPARE(namesOf(wait(DropDraftStore::list(QStringLiteral("ana")))), QStringList{"A1"});
        QCOMPARE(wait(DropDraftStore::draftNames(QStringLiteral("ana"))), (QStringList{a1, pending}));
        wait(DropDraftStore::save(QStringLiteral("ana"), pending, draftNamed(QStringLiteral("late"))));
        QCOMPARE(namesOf(wait(DropDraftStore::list(QStringLiteral("ana")))), (QStringList{"A1", "late"}));
    }

    void anUnreadableDraftIsSetAsideAndToldOnce()
    {
        const QString p = QStringLiteral("ana");
        const QString first = wait(DropDraftStore::create(p, draftNamed(QStringLiteral("first"))));
        const QString second = wait(DropDraftStore::create(p, draftNamed(QStringLiteral("second"))));
        const QString third = wait(DropDraftStore::create(p, draftNamed(QStringLiteral("third"))));
        spoil(p, second);

        const DropDraftStore::Listing listing = wait(DropDraftStore::list(p));
        // Index and name go together: the second entry is the third draft.
        QCOMPARE(namesOf(listing), (QStringList{"first", "third"}));
        // The box name has to move up together with its draft. If names were still paired by their
        // old positions, index 1 would give the name of the spoiled draft, and a caller would open
        // or delete the wrong one.
        QCOMPARE(listing.drafts.at(1).boxName, third);
        QCOMPARE(listing.newlySetAside, QStringList{second});
        QCOMPARE(wait(DropDraftStore::draftNames(p)), (QStringList{first, third}));
        QCOMPARE(wait(DropDraftStore::setAsideNames(p)), QStringList{second});
        // Its bytes are still there.
        QVERIFY(allDraftBytes().contains("not a draft"));

        // The first listing already moved the name to the set-aside list, so a second one has
        // nothing new to report.
        QVERIFY(wait(DropDraftStore::list(p)).newlySetAside.isEmpty());
        // Deleting it for good takes it out of the set-aside list too.
        wait(DropDraftStore::remove(p, second));
        QVERIFY(wait(DropDraftStore::setAsideNames(p)).isEmpty());
    }

    void theSharedListIsHandedToTheOwningProfiles()
    {
        // An installation that kept one list for every profile.
        const QString a = QStringLiteral("drop-of-ana"), b = QStringLiteral("drop-of-ben");
        wait(DropDraftStore::save(QStringLiteral("ana"), a, draftNamed(QStringLiteral("A"))));
        wait(DropDraftStore::save(QStringLiteral("ben"), b, draftNamed(QStringLiteral("B"))));
        wait(HiveStorageService::updateAllMintDropBoxNames({b, a}));

        QCOMPARE(namesOf(wait(DropDraftStore::list(QStringLiteral("ana")))), QStringList{"A"});
        // Only ana's name has left the shared list. The other one must stay until its own profile
        // lists its drafts, or that draft would no longer be found.
        QCOMPARE(wait(HiveStorageService::getAllMintDropBoxNames()), std::optional<QStringList>(QStringList{b}));
        QCOMPARE(namesOf(wait(DropDraftStore::list(QStringLiteral("ben")))), QStringList{"B"});
        // Once both names are claimed the shared list is empty but still present: the optional
        // holds a value.
        QCOMPARE(wait(HiveStorageService::getAllMintDropBoxNames()), std::optional<QStringList>(QStringList{}));
        // A profile with nothing of its own takes nothing.
        QVERIFY(wait(DropDraftStore::list(QStringLiteral("cy"))).drafts.isEmpty());
    }

    void thePasswordLivesInTheCredentialStore()
    {
        const QString p = QStringLiteral("ana");
        auto d = draftNamed(QStringLiteral("private"));
        d->dropDetails->dropIsPrivate = true;
        d->dropDetails->dropPrivateAccessPassword = QStringLiteral("Sesame-4711");
        const QString name = wait(DropDraftStore::create(p, d));
        QVERIFY(!allDraftBytes().contains("Sesame-4711"));
        QCOMPARE(wait(SecureStorageService::readData(DropDraftStore::passwordKey(name))),
                 std::optional<QString>(QStringLiteral("Sesame-4711")));

        // A new process reads it back from the keyring.
        SecureStorageService::reloadForTesting();
        QCOMPARE(wait(DropDraftStore::load(p, name))->dropDetails->dropPrivateAccessPassword,
                 std::optional<QString>(QStringLiteral("Sesame-4711")));
        // A listing has to fill in the password just as a single load does.
        QCOMPARE(wait(DropDraftStore::list(p)).drafts.first().drop->dropDetails->dropPrivateAccessPassword,
                 std::optional<QString>(QStringLiteral("Sesame-4711")));

        // Cleared with the field, and gone with the draft.
        d->dropDetails->dropPrivateAccessPassword.reset();
        // Saving without a password must delete the earlier entry, or the next load would bring
        // the old password back.
        wait(DropDraftStore::save(p, name, d));
        QCOMPARE(wait(SecureStorageService::readData(DropDraftStore::passwordKey(name))), std::nullopt);
        d->dropDetails->dropPrivateAccessPassword = QStringLiteral("again");
        wait(DropDraftStore::save(p, name, d));
        wait(DropDraftStore::remove(p, name));
        // Reloading first makes the read go to the keyring, so an entry dropped from memory alone
        // would be noticed.
        SecureStorageService::reloadForTesting();
        QCOMPARE(wait(SecureStorageService::readData(DropDraftStore::passwordKey(name))), std::nullopt);
    }

    void anEditReadsTheStoredDraftFirst()
    {
        const QString p = QStringLiteral("ana");
        // This copy is not refreshed after create, so writing it back later would lose the tier
        // name that the editor saves below.
        auto page = draftNamed(QStringLiteral("drop"), 2);
        const QString name = wait(DropDraftStore::create(p, page));
        // Meanwhile another screen saved a newer edit.
        auto editor = wait(DropDraftStore::load(p, name));
        editor->tiers[1]->tierName = QStringLiteral("Silver");
        wait(DropDraftStore::save(p, name, editor));
        // A late fee reply for tier 0, applied to what is stored now.
        const auto stored = wait(DropDraftStore::modify(p, name, [](Drop &d) {
            d.tiers[0]->mintingFeeUSD = *Money::parse(u"0.2", kAmountDecimals);
            return true;
        }));
        const auto back = wait(DropDraftStore::load(p, name));
        // Silver survives only if modify started from the editor's version, and 0.2 is there only
        // if the callback's change was saved.
        QCOMPARE(back->tiers[1]->tierName, QStringLiteral("Silver"));
        QCOMPARE(back->tiers[0]->mintingFeeUSD.toPlainText(), QStringLiteral("0.2"));
        // The returned draft carries the editor's change too, so a caller can go on with it
        // without another load.
        QCOMPARE(stored->tiers[1]->tierName, QStringLiteral("Silver"));
        // No draft: nothing is written.
        QVERIFY(!wait(DropDraftStore::modify(p, QStringLiteral("none"), [](Drop &) { return true; })));
        QVERIFY(!wait(DropDraftStore::load(p, QStringLiteral("none"))));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestDropDraftStore)
#include "tst_drop_draft_store.moc"
