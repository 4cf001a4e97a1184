/*
 * Maps box names to files in one folder and hands out the open boxes. m_boxes holds one Box per
 * id, so callers who ask for the same name share it; two boxes on one file would each append at
 * their own idea of its end. Collections add a subfolder and an id prefix but go through the same
 * openBoxAt() and deleteFileOf(). open() must come before either of these, and close() also closes
 * boxes that callers still hold.
 */
#include "common/services/object_db/database.h"

#include "common/services/object_db/box_names.h"
#include "common/services/object_db/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace objectdb {

namespace {

// Box "A b" of collection "Drafts" gets the id "drafts/a%20b".
QString collectionBoxId(const QString &collection, const QString &boxName)
{
    // Encoded names never hold "/", so this cannot collide with a plain box.
    return box_names::encoded(collection) + QLatin1Char('/') + box_names::encoded(boxName);
}

} // namespace

// The collection keeps a pointer to the database and opens its boxes through it, so it must not be
// used after the database is gone.
BoxCollection::BoxCollection(Token, Database *database, const QString &name,
                             const QSet<QString> &boxNames)
    : m_database(database), m_name(name), m_boxNames(boxNames)
{
    for (const QString &n : boxNames)
        m_normalizedNames.insert(box_names::normalized(n));
}

bool BoxCollection::hasBox(const QString &boxName) const
{
    return m_normalizedNames.contains(box_names::normalized(boxName));
}

std::shared_ptr<Box> BoxCollection::openBox(const QString &boxName)
{
    if (!hasBox(boxName))
        throw Error::usage(
            QStringLiteral("The collection \"%1\" has no box \"%2\"").arg(m_name, boxName));
    return m_database->openBoxAt(collectionBoxId(m_name, boxName), boxName,
                                 m_database->collectionBoxPath(m_name, boxName));
}

void BoxCollection::deleteBoxFromDisk(const QString &boxName)
{
    if (!hasBox(boxName))
        throw Error::usage(
            QStringLiteral("The collection \"%1\" has no box \"%2\"").arg(m_name, boxName));
    m_database->deleteFileOf(collectionBoxId(m_name, boxName),
                             m_database->collectionBoxPath(m_name, boxName));
}

Database::Database(const QString &folder, StorageOptions options)
    : m_folder(QDir::cleanPath(folder)), m_options(options)
{
}

Database::~Database()
{
    close();
}

void Database::open()
{
    if (m_open)
        return;
    // An empty folder is refused because the paths are built as folder + "/" + name and would then
    // start at the root.
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        throw Error::io(QStringLiteral("Cannot create the database folder \"%1\"").arg(m_folder));
    m_open = true;
}

void Database::close()
{
    for (const auto &box : std::as_const(m_boxes))
        box->close();
    m_boxes.clear();
    m_open = false;
}

void Database::requireOpen() const
{
    if (!m_open)
        throw Error::usage(QStringLiteral("The database in \"%1\" is not open").arg(m_folder));
}

QString Database::boxPath(const QString &name) const
{
    return m_folder + QLatin1Char('/') + box_names::boxFileName(name);
}

// A collection's folder cannot clash with a plain box file beside it: encoded names hold no dot,
// while box files end in ".box".
QString Database::collectionFolder(const QString &collection) const
{
    return m_folder + QLatin1Char('/') + box_names::encoded(collection);
}

QString Database::collectionBoxPath(const QString &collection, const QString &boxName) const
{
    return collectionFolder(collection) + QLatin1Char('/') + box_names::boxFileName(boxName);
}

// The id decides, not the spelling: a box opened as "Draft" and asked for again as "draft" is the
// same object and keeps its first name.
std::shared_ptr<Box> Database::openBoxAt(const QString &id, const QString &name, const QString &path)
{
    requireOpen();
    if (auto it = m_boxes.constFind(id); it != m_boxes.constEnd())
        return *it;
    std::shared_ptr<Box> box = Box::open(name, path, &m_registry, m_options);
    // Inserted only once opening succeeded, so after a failure the next call tries again.
    m_boxes.insert(id, box);
    return box;
}

std::shared_ptr<Box> Database::openBox(const QString &name)
{
    return openBoxAt(box_names::encoded(name), name, boxPath(name));
}

// Gives null for a box that is not open, and never opens one.
std::shared_ptr<Box> Database::openedBox(const QString &name) const
{
    return m_boxes.value(box_names::encoded(name));
}

// Looks at the disk only. A new box has no file until its first write, so it can be open and still
// not exist here.
bool Database::boxExists(const QString &name) const
{
    return QFileInfo::exists(boxPath(name));
}

void Database::deleteFileOf(const QString &id, const QString &path)
{
    requireOpen();
    // The box is closed and forgotten before its file goes, as Windows does not delete a file held
    // open. Callers who still hold it get a usage error from get() and put(), and a later
    // openBox() starts afresh. A missing file is no error.
    if (auto box = m_boxes.take(id))
        box->close();
    if (QFile::exists(path) && !QFile::remove(path))
        throw Error::io(QStringLiteral("Cannot delete %1").arg(path));
}

void Database::deleteBoxFromDisk(const QString &name)
{
    deleteFileOf(box_names::encoded(name), boxPath(name));
}

std::shared_ptr<BoxCollection> Database::openCollection(const QString &name,
                                                        const QSet<QString> &boxNames)
{
    requireOpen();
    // Called only for its exception; the result is not needed.
    box_names::encoded(name);
    for (const QString &boxName : boxNames)
        box_names::encoded(boxName); // refuses unusable names now rather than at first use
    return std::make_shared<BoxCollection>(BoxCollection::Token{}, this, name, boxNames);
}

} // namespace objectdb
