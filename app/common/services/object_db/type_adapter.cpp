/*
 * Keeps adapters in two maps, by type id and by record class, and finds the one for a given
 * record. Registration updates both maps together so that they hold the same adapters.
 */
#include "common/services/object_db/type_adapter.h"

#include "common/services/object_db/errors.h"

namespace objectdb {

TypeAdapter::~TypeAdapter() = default;

void AdapterRegistry::registerAdapter(std::shared_ptr<TypeAdapter> adapter, bool replace)
{
    if (!adapter)
        throw Error::usage(QStringLiteral("No adapter given"));
    const int id = adapter->typeId();
    if (id < 0 || id > maxTypeId)
        throw Error::usage(QStringLiteral("Type id %1 is outside 0..%2").arg(id).arg(maxTypeId));
    const std::type_index type = adapter->recordType();
    if (!replace) {
        if (m_byId.contains(id))
            throw Error::usage(QStringLiteral("An adapter is already registered under type id %1").arg(id));
        if (m_byType.count(type))
            throw Error::usage(QStringLiteral("The record type %1 already has an adapter")
                                   .arg(QString::fromLatin1(type.name())));
    } else {
        // Replacing can push out two adapters. With X under 5 and Y under 6, a new adapter for Y
        // under 5 drops X here and the entry under 6 below.
        if (auto old = m_byId.value(id))
            m_byType.erase(old->recordType());
        auto it = m_byType.find(type);
        if (it != m_byType.end()) {
            m_byId.remove(it->second->typeId());
            m_byType.erase(it);
        }
    }
    // This copies the pointer, so it must come before the move that empties it.
    m_byId.insert(id, adapter);
    m_byType[type] = std::move(adapter);
}

std::shared_ptr<TypeAdapter> AdapterRegistry::adapterFor(const StoredObject &record) const
{
    // typeid gives the record's run-time class and the match is exact: a subclass needs an adapter
    // of its own.
    auto it = m_byType.find(std::type_index(typeid(record)));
    if (it == m_byType.end())
        throw Error::usage(QStringLiteral("No adapter is registered for the record type %1")
                               .arg(QString::fromLatin1(typeid(record).name())));
    return it->second;
}

} // namespace objectdb
