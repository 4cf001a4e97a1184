#pragma once
// The minting drafts of each profile in the object database.
//
// Each profile has its own list of draft names (box "mintNFTDropBoxNamesList
// AutoSaveBox", key "mintNFTDropBoxNamesListAutoSaveKey:<keyword>") and its
// own collection of draft boxes ("mintNFTDropAutoSaveCollectionName<keyword>").
// A listing never drops a name because its draft is missing (a save may not
// have landed yet); a draft that no longer reads is set aside, bytes kept, in
// the profile's list of unreadable drafts and reported once, never deleted.
// Names in the older list shared by the whole installation move into the
// profile whose collection holds their draft; the rest stay where they are.
//
// A private drop's password is kept in the credential store under
// "dropPassword-draft-<box name>", never in the box, and goes with the draft.
//
// Every write is one appended frame with its checksum: a write cut short by
// a crash leaves the draft as it was before it.

#include "common/models/drop_draft.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DropDraftStore {
public:
    struct Entry {
        QString boxName;
        std::shared_ptr<drop_draft::Drop> drop;
    };
    struct Listing {
        // In the order the drafts were created.
        QList<Entry> drafts;
        // Drafts found unreadable by this listing (set aside now).
        QStringList newlySetAside;
    };

    static QString collectionName(const QString &profileKeyword);
    static QString namesKey(const QString &profileKeyword);
    static QString setAsideKey(const QString &profileKeyword);
    static QString passwordKey(const QString &boxName);

    // Registers the record adapters with the object database's start-up;
    // every operation below does it first.
    static void registerAdapters();

    static QCoro::Task<QStringList> draftNames(QString profileKeyword);
    static QCoro::Task<QStringList> setAsideNames(QString profileKeyword);
    static QCoro::Task<Listing> list(QString profileKeyword);

    // Stores a new draft under a new time-based name and lists it; returns
    // the name.
    static QCoro::Task<QString> create(QString profileKeyword, std::shared_ptr<drop_draft::Drop> drop);
    // The stored draft with its password; null when there is none. Throws
    // objectdb::Error when it does not read.
    static QCoro::Task<std::shared_ptr<drop_draft::Drop>> load(QString profileKeyword, QString boxName);
    // Writes the whole draft (the password to the credential store).
    static QCoro::Task<void> save(QString profileKeyword, QString boxName, std::shared_ptr<drop_draft::Drop> drop);
    // Reads the stored draft, lets `change` edit it and writes it back when
    // it returns true, so an edit made elsewhere meanwhile is kept. Returns
    // the draft as stored afterwards; null when there is no draft.
    static QCoro::Task<std::shared_ptr<drop_draft::Drop>> modify(QString profileKeyword, QString boxName,
                                                                 std::function<bool(drop_draft::Drop &)> change);
    // Deletes the draft, its name and its password.
    static QCoro::Task<void> remove(QString profileKeyword, QString boxName);

private:
    static QCoro::Task<void> writeNames(QString key, QStringList names);
    static QCoro::Task<QStringList> readNames(QString key);
};
