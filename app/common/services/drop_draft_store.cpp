/*
 * Stores a profile's drafts, each in a box of its own within the profile's collection, beside
 * lists of box names that say which drafts exist. A private access password is also kept in secure
 * storage under a key made from the box name, and is put back into the draft on reading when the
 * record has none. Saving and loading touch one draft, while creating, removing and listing also
 * keep the name lists in step. Since record and lists are separate writes, their order decides
 * what a crash in between leaves behind. Record adapters must be registered before a draft is read
 * or written.
 */
#include "common/services/drop_draft_store.h"

#include "common/services/object_database_service.h"
#include "common/services/object_db/errors.h"
#include "common/services/secure_storage_service.h"
#include "common/utils/utils_values.h"

#include <QLoggingCategory>

using drop_draft::Drop;
using objectdb::Value;

Q_LOGGING_CATEGORY(lcDrafts, "ondrix.drafts")

namespace {

QString namesBox()
{
    return QString::fromLatin1(HiveStorageService::mintNFTDropBoxNamesListAutoSaveBox);
}

// Accepts both a text list and a general list, skipping members that are not text. Any other kind
// of value gives an empty list.
QStringList namesOf(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::TextList: return value.toTextList();
    case Value::Kind::List: {
        QStringList names;
        for (const Value &v : value.toList())
            if (v.kind() == Value::Kind::Text)
                names.append(v.toText());
        return names;
    }
    default: return {};
    }
}

// Takes its strings by value because a coroutine may outlive references to the caller's strings.
// The collection is opened with just the one box that is needed.
QCoro::Task<std::shared_ptr<objectdb::BoxCollection>> collectionOf(QString profileKeyword, QString boxName)
{
    QSet<QString> names;
    names.insert(boxName);
    co_return co_await HiveStorageService::openCollection(DropDraftStore::collectionName(profileKeyword), names);
}

} // namespace

QString DropDraftStore::collectionName(const QString &profileKeyword)
{
    return QString::fromLatin1(HiveStorageService::mintNFTDropAutoSaveCollectionName) + profileKeyword;
}

// The base key, a colon and the profile keyword. The base key alone names the shared list that
// list() moves names out of.
QString DropDraftStore::namesKey(const QString &profileKeyword)
{
    return QString::fromLatin1(HiveStorageService::mintNFTDropBoxNamesListAutoSaveKey) + QLatin1Char(':')
        + profileKeyword;
}

// Lives in the same box as the name lists and holds the drafts that list() could not decode.
QString DropDraftStore::setAsideKey(const QString &profileKeyword)
{
    return QStringLiteral("unreadableDrafts:") + profileKeyword;
}

QString DropDraftStore::passwordKey(const QString &boxName)
{
    return QStringLiteral("dropPassword-draft-") + boxName;
}

void DropDraftStore::registerAdapters()
{
    // Relies on the type ids being consecutive from the drop to the custom split; a record type
    // with an id outside this range would get no adapter here.
    for (int id = drop_draft::kDropTypeId; id <= drop_draft::kCustomSplitTypeId; ++id)
        HiveStorageService::setRecordAdapterFactory(id, [](int typeId) { return drop_draft::makeAdapter(typeId); });
}

QCoro::Task<QStringList> DropDraftStore::readNames(QString key)
{
    registerAdapters();
    // The database must be initialized before the box of names is opened on the next line.
    co_await HiveStorageService::initialize();
    co_return namesOf(HiveStorageService::database().openBox(namesBox())->get(key));
}

// Replaces the whole list under the key, so callers read it, change it and pass it back complete.
QCoro::Task<void> DropDraftStore::writeNames(QString key, QStringList names)
{
    const Value value(names);
    co_await HiveStorageService::setSimpleData(namesBox(), value, key);
}

QCoro::Task<QStringList> DropDraftStore::draftNames(QString profileKeyword)
{
    co_return co_await readNames(namesKey(profileKeyword));
}

QCoro::Task<QStringList> DropDraftStore::setAsideNames(QString profileKeyword)
{
    co_return co_await readNames(setAsideKey(profileKeyword));
}

// Runs in three stages: take over names from the shared list, read each draft, then move the names
// of undecodable ones to the set-aside list. The result holds the readable drafts in the order of
// their names and those set aside by this call.
QCoro::Task<DropDraftStore::Listing> DropDraftStore::list(QString profileKeyword)
{
    registerAdapters();
    QStringList names = co_await draftNames(profileKeyword);

    // Names of the shared list whose draft lies in this profile's collection
    // become this profile's; the others are left to their own profile.
    const QString sharedKey = QString::fromLatin1(HiveStorageService::mintNFTDropBoxNamesListAutoSaveKey);
    const QStringList shared = co_await readNames(sharedKey);
    if (!shared.isEmpty()) {
        QStringList stays;
        bool moved = false;
        for (const QString &name : shared) {
            const auto collection = co_await collectionOf(profileKeyword, name);
            // With a shared list of a and b where only b has a draft in this profile's collection,
            // b joins names and a goes to stays, to be found by its own profile later.
            if (collection->openBox(name)->containsKey(QString::fromLatin1(HiveStorageService::dropAutoSaveKey))) {
                if (!names.contains(name))
                    names.append(name);
                moved = true;
            } else {
                stays.append(name);
            }
        }
        if (moved) {
            // The profile's list first, so a crash between the two writes
            // leaves the name in both lists rather than in none.
            co_await writeNames(namesKey(profileKeyword), names);
            co_await writeNames(sharedKey, stays);
        }
    }

    Listing listing;
    QStringList readable;
    for (const QString &name : std::as_const(names)) {
        const auto collection = co_await collectionOf(profileKeyword, name);
        std::shared_ptr<Drop> drop;
        bool unreadable = false;
        try {
            drop = std::dynamic_pointer_cast<Drop>(co_await HiveStorageService::getBoxDataByKey(collection, name));
        } catch (const objectdb::Error &e) {
            // A failed disk access says nothing about the draft itself, so it ends the listing
            // before any name is set aside. Other database errors count against this one draft,
            // and the loop goes on.
            if (e.kind() == objectdb::Error::Kind::Io)
                throw;
            qCWarning(lcDrafts).noquote() << "draft" << name << "does not read:" << e.message();
            unreadable = true;
        }
        if (unreadable) {
            listing.newlySetAside.append(name);
            continue;
        }
        readable.append(name);
        // The name is already in readable, so it stays listed although no draft is returned for
        // it.
        if (!drop)
            continue; // kept: its first save may still be on the way
        // The stored password only fills a gap; one that came with the record is kept.
        if (const auto password = co_await SecureStorageService::readData(passwordKey(name));
            password && drop->dropDetails && !drop->dropDetails->dropPrivateAccessPassword)
            drop->dropDetails->dropPrivateAccessPassword = password;
        listing.drafts.append(Entry{name, drop});
    }
    if (!listing.newlySetAside.isEmpty()) {
        QStringList aside = co_await setAsideNames(profileKeyword);
        for (const QString &name : std::as_const(listing.newlySetAside))
            if (!aside.contains(name))
                aside.append(name);
        // The set-aside list is written first, so a crash between the writes leaves the name in
        // both lists. The next listing then tries the draft again, and the contains test above
        // prevents a second entry.
        co_await writeNames(setAsideKey(profileKeyword), aside);
        co_await writeNames(namesKey(profileKeyword), readable);
    }
    co_return listing;
}

QCoro::Task<QString> DropDraftStore::create(QString profileKeyword, std::shared_ptr<Drop> drop)
{
    const QString boxName = Utils::generateUniqueTimeBasedString();
    // The draft is written before its name is listed, so a crash in between leaves an unlisted
    // draft and not a name with nothing behind it.
    co_await save(profileKeyword, boxName, drop);
    QStringList names = co_await draftNames(profileKeyword);
    if (!names.contains(boxName))
        names.append(boxName);
    co_await writeNames(namesKey(profileKeyword), names);
    co_return boxName;
}

// Gives a null pointer when the box holds no draft. Unlike list(), it lets a decoding error reach
// the caller and sets nothing aside.
QCoro::Task<std::shared_ptr<Drop>> DropDraftStore::load(QString profileKeyword, QString boxName)
{
    registerAdapters();
    const auto collection = co_await collectionOf(profileKeyword, boxName);
    auto drop = std::dynamic_pointer_cast<Drop>(co_await HiveStorageService::getBoxDataByKey(collection, boxName));
    if (!drop)
        co_return std::shared_ptr<Drop>();
    if (drop->dropDetails && !drop->dropDetails->dropPrivateAccessPassword) {
        const std::optional<QString> password = co_await SecureStorageService::readData(passwordKey(boxName));
        drop->dropDetails->dropPrivateAccessPassword = password;
    }
    co_return drop;
}

// Brings the stored password in line first and then writes the record. A null draft is refused
// with a usage error before anything is touched.
QCoro::Task<void> DropDraftStore::save(QString profileKeyword, QString boxName, std::shared_ptr<Drop> drop)
{
    if (!drop)
        throw objectdb::Error::usage(QStringLiteral("No draft to save"));
    registerAdapters();
    const std::optional<QString> password =
        drop->dropDetails ? drop->dropDetails->dropPrivateAccessPassword : std::nullopt;
    const QString key = passwordKey(boxName);
    // The credential store answers from memory after its first reply, so
    // an autosave asks the keyring only when the password changes.
    const std::optional<QString> stored = co_await SecureStorageService::readData(key);
    bool passwordKept = true;
    // A missing or empty password means the draft has none, so a stored one is deleted; otherwise
    // the next load would bring it back.
    if (password && !password->isEmpty()) {
        if (stored != password)
            passwordKept = co_await SecureStorageService::tryWriteData(key, *password);
    } else if (stored) {
        co_await SecureStorageService::deleteData(key);
    }
    const auto collection = co_await collectionOf(profileKeyword, boxName);
    co_await HiveStorageService::writeDataToBoxByKey(collection, boxName, drop);
    // The rest of the draft is saved; a password that could not be kept
    // must not look saved.
    if (!passwordKept)
        throw objectdb::Error::io(QStringLiteral("The drop's password could not be stored"));
}

QCoro::Task<std::shared_ptr<Drop>> DropDraftStore::modify(QString profileKeyword, QString boxName,
                                                          std::function<bool(Drop &)> change)
{
    std::shared_ptr<Drop> drop = co_await load(profileKeyword, boxName);
    if (!drop)
        co_return std::shared_ptr<Drop>();
    // The callback edits the loaded draft in place and returns whether to save it. On false
    // nothing is written, yet the caller still gets the draft as the callback left it.
    if (change(*drop))
        co_await save(profileKeyword, boxName, drop);
    co_return drop;
}

// Deletes the record, then the name from both lists, then the password. A name may be in either
// list, and a list that does not hold it is not rewritten.
QCoro::Task<void> DropDraftStore::remove(QString profileKeyword, QString boxName)
{
    registerAdapters();
    const auto collection = co_await collectionOf(profileKeyword, boxName);
    co_await HiveStorageService::deleteBoxDataByKey(collection, boxName);
    QStringList names = co_await draftNames(profileKeyword);
    if (names.removeAll(boxName) > 0)
        co_await writeNames(namesKey(profileKeyword), names);
    QStringList aside = co_await setAsideNames(profileKeyword);
    if (aside.removeAll(boxName) > 0)
        co_await writeNames(setAsideKey(profileKeyword), aside);
    co_await SecureStorageService::deleteData(passwordKey(boxName));
}
