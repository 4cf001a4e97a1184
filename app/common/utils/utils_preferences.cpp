/*
 * Reads and writes small settings as text through the secure store, and builds the folder path for
 * saved collectibles. A getter and its setter meet only in the key: the listing mode and the
 * zero-balance choice have fixed keys, while a drop's password has one derived from the drop's id.
 * Nothing is cached here, so each read goes to the store.
 */
#include "common/utils/utils_preferences.h"

#include "common/services/secure_storage_service.h"
#include "common/services/shared_preference_utils.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Stored values are found by these exact texts; after a change, values saved under the old key are
// no longer read.
const QString kListingModeKey = QStringLiteral("listingMode");
const QString kHideZeroBalanceAssetsKey = QStringLiteral("hideZeroBalanceAssets");
const QString kListView = QStringLiteral("listView");
const QString kGridView = QStringLiteral("gridView");

QString documentsSubfolder(const QString &relative)
{
    // Only composes the path; the folder is not created here.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::toNativeSeparators(documents + QLatin1Char('/') + relative);
}

} // namespace

namespace Utils {

QCoro::Task<QString> getListingMode()
{
    const std::optional<QString> stored = co_await SecureStorageService::readData(kListingModeKey);
    // Only an exact "listView" selects the list; a missing, blank or padded value falls through to
    // the grid.
    if (stored && !stored->trimmed().isEmpty() && *stored == kListView)
        co_return kListView;
    co_return kGridView;
}

QCoro::Task<void> setListingMode(bool isListView)
{
    co_await SecureStorageService::writeData(kListingModeKey, isListView ? kListView : kGridView);
}

QCoro::Task<std::optional<QString>> getHideZeroBalanceAssets()
{
    co_return co_await SecureStorageService::readData(kHideZeroBalanceAssetsKey);
}

QCoro::Task<void> setHideZeroBalanceAssets(bool hide)
{
    co_await SecureStorageService::writeData(kHideZeroBalanceAssetsKey, hide ? QStringLiteral("1") : QStringLiteral("0"));
}

QCoro::Task<std::optional<QString>> getDropPrivateAccessPassword(QString dropId)
{
    const QString key = SharedPreferenceUtils::getDropAccessPasswordSharedPreferencesKey(dropId);
    co_return co_await SecureStorageService::readData(key);
}

QCoro::Task<void> storeDropPrivateAccessPassword(QString dropId, QString password)
{
    // The getter builds its key with the same helper; the two must stay alike or a stored password
    // is not found again.
    const QString key = SharedPreferenceUtils::getDropAccessPasswordSharedPreferencesKey(dropId);
    const QString value = password;
    co_await SecureStorageService::writeData(key, value);
}

QCoro::Task<QString> getHiveStorageDataSavePath()
{
    co_return documentsSubfolder(QStringLiteral("ondrix_documents/collectibles"));
}

} // namespace Utils
