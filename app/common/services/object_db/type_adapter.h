#pragma once
// Type adapters encode application records. Each is registered under a type
// id (0..223); a stored record is the byte "type id + 32" followed by what the
// adapter writes. RecordAdapter<T> is the base the record adapters derive from.

#include "common/services/object_db/stored_object.h"

#include <QHash>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace objectdb {

class BinaryReader;
class BinaryWriter;

class TypeAdapter {
public:
    explicit TypeAdapter(int typeId) : m_typeId(typeId) {}
    virtual ~TypeAdapter();

    int typeId() const { return m_typeId; }
    // The record class this adapter handles.
    virtual std::type_index recordType() const = 0;
    virtual void write(BinaryWriter &writer, const StoredObject &record) const = 0;
    virtual ObjectPtr read(BinaryReader &reader) const = 0;

    // Adapters are equal when they are of the same class.
    bool operator==(const TypeAdapter &other) const { return typeid(*this) == typeid(other); }
    bool operator!=(const TypeAdapter &other) const { return !(*this == other); }

private:
    int m_typeId;
};

// The hash of an adapter is that of its type id.
inline size_t qHash(const TypeAdapter &adapter, size_t seed = 0) noexcept
{
    return ::qHash(adapter.typeId(), seed);
}

template <typename T>
class RecordAdapter : public TypeAdapter {
    static_assert(std::is_base_of_v<StoredObject, T>);

public:
    using TypeAdapter::TypeAdapter;

    std::type_index recordType() const final { return typeid(T); }
    void write(BinaryWriter &writer, const StoredObject &record) const final
    {
        writeRecord(writer, static_cast<const T &>(record));
    }
    ObjectPtr read(BinaryReader &reader) const final { return readRecord(reader); }

protected:
    virtual void writeRecord(BinaryWriter &writer, const T &record) const = 0;
    virtual std::shared_ptr<T> readRecord(BinaryReader &reader) const = 0;
};

class AdapterRegistry {
public:
    static constexpr int maxTypeId = 223;

    // Throws a usage error for a type id outside 0..223, a type id that is
    // taken, or a record class that already has an adapter (unless replacing).
    void registerAdapter(std::shared_ptr<TypeAdapter> adapter, bool replace = false);
    bool isAdapterRegistered(int typeId) const { return m_byId.contains(typeId); }
    std::shared_ptr<TypeAdapter> adapter(int typeId) const { return m_byId.value(typeId); }
    // The adapter of a record's class; a usage error when there is none.
    std::shared_ptr<TypeAdapter> adapterFor(const StoredObject &record) const;
    int count() const { return int(m_byId.size()); }

private:
    QHash<int, std::shared_ptr<TypeAdapter>> m_byId;
    std::unordered_map<std::type_index, std::shared_ptr<TypeAdapter>> m_byType;
};

} // namespace objectdb
