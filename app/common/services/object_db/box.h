#pragma once
// A box: named key-value storage in one box file. Values are encoded when put
// and decoded on every get, so a get always returns new record objects, and
// a stored value that no longer decodes fails that get (with the reader's
// error) without touching the rest of the box.

#include "common/services/object_db/box_file.h"
#include "common/services/object_db/value.h"

#include <memory>

namespace objectdb {

class AdapterRegistry;

class Box : public std::enable_shared_from_this<Box> {
    struct Token {};

public:
    // Made by Database; `registry` must outlive the box.
    Box(Token, const QString &name, const QString &path, const AdapterRegistry *registry,
        StorageOptions options);
    static std::shared_ptr<Box> open(const QString &name, const QString &path,
                                     const AdapterRegistry *registry, StorageOptions options);

    QString name() const { return m_name; }
    QString path() const { return m_file.path(); }
    bool isOpen() const { return m_file.isOpen(); }

    bool containsKey(const Key &key) const { return m_file.contains(key); }
    QList<Key> keys() const { return m_file.keys(); }
    int length() const { return m_file.count(); }

    // The value under `key`, null when absent. A record read here remembers
    // this box and key.
    Value get(const Key &key) const;
    // Storing a record binds it to this box and key. Storing null stores null.
    void put(const Key &key, const Value &value);
    void remove(const Key &key);
    void clear();
    void compact() { m_file.compact(); }
    void close() { m_file.close(); }

    const BoxFile &file() const { return m_file; }

private:
    void requireOpen() const;

    QString m_name;
    const AdapterRegistry *m_registry;
    BoxFile m_file;
};

} // namespace objectdb
