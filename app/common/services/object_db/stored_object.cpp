/*
 * Lets a record write or delete itself through the box it remembers; save() and deleteFromBox()
 * both pass requireBox() first.
 */
#include "common/services/object_db/stored_object.h"

#include "common/services/object_db/box.h"
#include "common/services/object_db/errors.h"

namespace objectdb {

StoredObject::~StoredObject() = default;

std::shared_ptr<Box> StoredObject::requireBox(const char *operation) const
{
    // The lock keeps the box alive until the caller is done with it.
    std::shared_ptr<Box> box = m_box.lock();
    if (!m_key || !box || !box->isOpen())
        throw Error::usage(QStringLiteral("Cannot %1 an object that is not in an open box")
                               .arg(QLatin1String(operation)));
    return box;
}

void StoredObject::save()
{
    std::shared_ptr<Box> box = requireBox("save");
    // shared_from_this() needs a record that a shared_ptr already owns.
    box->put(*m_key, Value(shared_from_this()));
}

void StoredObject::deleteFromBox()
{
    std::shared_ptr<Box> box = requireBox("delete");
    box->remove(*m_key);
}

} // namespace objectdb
