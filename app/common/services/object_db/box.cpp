/*
 * Joins the value encoding to the file storage: put() encodes a value and passes the bytes to
 * m_file, get() fetches the bytes and decodes them afresh. Both then bind a record to this box and
 * its key. The methods here check that the box is open before they touch the file.
 */
#include "common/services/object_db/box.h"

#include "common/services/object_db/binary_reader.h"
#include "common/services/object_db/binary_writer.h"
#include "common/services/object_db/errors.h"
#include "common/services/object_db/stored_object.h"

namespace objectdb {

Box::Box(Token, const QString &name, const QString &path, const AdapterRegistry *registry,
         StorageOptions options)
    : m_name(name), m_registry(registry), m_file(path, options)
{
}

std::shared_ptr<Box> Box::open(const QString &name, const QString &path,
                               const AdapterRegistry *registry, StorageOptions options)
{
    auto box = std::make_shared<Box>(Token{}, name, path, registry, options);
    box->m_file.open();
    return box;
}

void Box::requireOpen() const
{
    if (!isOpen())
        throw Error::usage(QStringLiteral("The box \"%1\" is closed").arg(m_name));
}

Value Box::get(const Key &key) const
{
    requireOpen();
    // An absent key and a stored null both come back as null; containsKey() tells them apart.
    const std::optional<QByteArray> bytes = m_file.value(key);
    if (!bytes)
        return Value();
    BinaryReader reader(*bytes, m_registry);
    Value value = reader.read();
    // A value must use up its bytes exactly. An adapter that reads fewer fields than were written
    // is caught here.
    if (reader.availableBytes() != 0)
        throw Error::format(QStringLiteral("%1 bytes follow the value under %2 in the box \"%3\"")
                                .arg(reader.availableBytes())
                                .arg(key.describe(), m_name));
    if (value.kind() == Value::Kind::Record) {
        ObjectPtr record = value.toRecord();
        // In a const method shared_from_this() points to a const box, hence the cast.
        record->m_box = std::const_pointer_cast<Box>(shared_from_this());
        record->m_key = key;
    }
    return value;
}

void Box::put(const Key &key, const Value &value)
{
    requireOpen();
    BinaryWriter writer(m_registry);
    // A value that cannot be encoded throws before the file is touched, and the record is bound
    // only after the write succeeded.
    writer.write(value);
    m_file.put(key, writer.takeBytes());
    if (value.kind() == Value::Kind::Record) {
        ObjectPtr record = value.toRecord();
        record->m_box = weak_from_this();
        record->m_key = key;
    }
}

void Box::remove(const Key &key)
{
    requireOpen();
    m_file.remove(key);
}

void Box::clear()
{
    requireOpen();
    m_file.clear();
}

} // namespace objectdb
