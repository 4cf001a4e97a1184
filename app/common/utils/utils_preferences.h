#pragma once
// Small preferences kept in the credential store, and the folder of saved
// collectibles.

#include <QCoroTask>
#include <QString>

#include <optional>

namespace Utils {

// "listView" or "gridView" (also when nothing or anything else is stored).
QCoro::Task<QString> getListingMode();
QCoro::Task<void> setListingMode(bool isListView);
// "1", "0", or none.
QCoro::Task<std::optional<QString>> getHideZeroBalanceAssets();
QCoro::Task<void> setHideZeroBalanceAssets(bool hide);
// The access password of a private drop, kept in the credential store.
QCoro::Task<std::optional<QString>> getDropPrivateAccessPassword(QString dropId);
QCoro::Task<void> storeDropPrivateAccessPassword(QString dropId, QString password);
// "<documents>/ondrix_documents/collectibles" with the platform's separators.
QCoro::Task<QString> getHiveStorageDataSavePath();

} // namespace Utils
