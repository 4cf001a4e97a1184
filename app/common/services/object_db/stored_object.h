#pragma once
// Base of every record that a type adapter stores. A record read from a box,
// or put into one, remembers that box and its key, so it can write itself
// again (save) or remove itself (deleteFromBox). Records nested inside
// another record are stored with their parent and have no key of their own.

#include "common/services/object_db/value.h"

#include <memory>
#include <optional>

namespace objectdb {

class Box;

class StoredObject : public std::enable_shared_from_this<StoredObject> {
public:
    virtual ~StoredObject();

    // The box and key this object was last read from or stored under; none
    // while it was never stored directly.
    std::shared_ptr<Box> box() const { return m_box.lock(); }
    std::optional<Key> key() const { return m_key; }
    bool isInBox() const { return m_key.has_value() && !m_box.expired(); }

    // Writes the object again under its box and key. Throws a usage error
    // when it has no box or its box was closed, and whatever the write throws.
    void save();
    // Deletes the key this object is stored under. Same failures as save().
    void deleteFromBox();

protected:
    StoredObject() = default;
    // A copy is a new object: it is in no box until it is stored.
    StoredObject(const StoredObject &) : std::enable_shared_from_this<StoredObject>() {}
    StoredObject &operator=(const StoredObject &) { return *this; }

private:
    friend class Box;
    std::shared_ptr<Box> requireBox(const char *operation) const;

    std::weak_ptr<Box> m_box;
    std::optional<Key> m_key;
};

} // namespace objectdb
