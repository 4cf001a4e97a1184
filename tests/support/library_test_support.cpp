/*
 * Filters the keys of the preference storage by prefix and returns them in the order the storage
 * gives them.
 */
#include "support/library_test_support.h"

#include "common/services/standard_storage_service.h"

namespace LibraryTestSupport {

QStringList preferenceKeysWithPrefix(const QString &prefix)
{
    QStringList out;
    for (const QString &key : StandardStorageService::keys())
        if (key.startsWith(prefix))
            out.append(key);
    return out;
}

} // namespace LibraryTestSupport
