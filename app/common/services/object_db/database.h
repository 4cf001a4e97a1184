#pragma once
// The object database in one folder: the adapter registry, the boxes opened
// so far (they stay open until close()) and box collections. A plain box
// lives in "<folder>/<name>.box", a box of a collection in
// "<folder>/<collection>/<name>.box", every name in its file-safe form
// (box_names.h). A box's file (and a collection's folder) appears with its
// first write, so looking into a box leaves nothing behind. Everything runs
// on the thread that owns the database.

#include "common/services/object_db/box.h"
#include "common/services/object_db/type_adapter.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

namespace objectdb {

class Database;

// A named group of boxes; it may open only the boxes it was opened with.
class BoxCollection {
    struct Token {};

public:
    BoxCollection(Token, Database *database, const QString &name, const QSet<QString> &boxNames);

    QString name() const { return m_name; }
    QSet<QString> boxNames() const { return m_boxNames; }
    bool hasBox(const QString &boxName) const;
    // Opens one of the collection's boxes; a usage error for a name outside
    // the collection.
    std::shared_ptr<Box> openBox(const QString &boxName);
    // Deletes the box's file; an open box is closed first.
    void deleteBoxFromDisk(const QString &boxName);

private:
    friend class Database;
    Database *m_database;
    QString m_name;
    QSet<QString> m_boxNames;
    QSet<QString> m_normalizedNames;
};

class Database {
public:
    explicit Database(const QString &folder, StorageOptions options = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString folder() const { return m_folder; }
    StorageOptions options() const { return m_options; }
    // Creates the folder when missing; an I/O error when it cannot.
    void open();
    bool isOpen() const { return m_open; }
    // Closes every box. Records read before can no longer save.
    void close();

    AdapterRegistry &registry() { return m_registry; }
    const AdapterRegistry &registry() const { return m_registry; }

    // Plain boxes, by name (case-insensitive).
    std::shared_ptr<Box> openBox(const QString &name);
    std::shared_ptr<Box> openedBox(const QString &name) const;
    bool isBoxOpen(const QString &name) const { return openedBox(name) != nullptr; }
    bool boxExists(const QString &name) const;
    void deleteBoxFromDisk(const QString &name);

    // Opens a collection with the given box names (made when first written).
    std::shared_ptr<BoxCollection> openCollection(const QString &name, const QSet<QString> &boxNames);

    QString boxPath(const QString &name) const;
    QString collectionFolder(const QString &collection) const;
    QString collectionBoxPath(const QString &collection, const QString &boxName) const;

private:
    friend class BoxCollection;
    void requireOpen() const;
    std::shared_ptr<Box> openBoxAt(const QString &id, const QString &name, const QString &path);
    void deleteFileOf(const QString &id, const QString &path);

    QString m_folder;
    StorageOptions m_options;
    bool m_open = false;
    AdapterRegistry m_registry;
    // Open boxes by "<normalized name>" or "<normalized collection>/<normalized name>".
    QHash<QString, std::shared_ptr<Box>> m_boxes;
};

} // namespace objectdb
