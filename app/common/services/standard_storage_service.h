#pragma once
// The preferences store: short texts of the current user kept between runs,
// in one JSON file in the per-user application data folder.
//
// The file is read once, on first use, and kept in memory. Every change
// replaces the whole file atomically (QSaveFile), so a crash leaves either the
// old or the new file, never a torn one; the temporary such a crash leaves
// next to the file is removed the next time the store opens. Saves run on a
// single background thread and are coalesced: the changes of a short moment
// (25 ms) cost one file write; waitForSaves, and the end of the process, save
// at once what is pending.
// Cached replies are no settings: their keys go to CachedReplyStore, a file
// per key in the cache folder, behind the same calls. A file of an earlier
// version that still holds them hands them over when it is first read.
// A file that cannot be read or decoded is renamed aside (".corrupt") and the
// store starts empty; it is never silently overwritten.
//
// Usable from any thread. Callers go through SecureStorageService, which
// routes credential keys elsewhere.

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class StandardStorageService {
public:
    // The stored text, or nullopt when the key is absent.
    static QCoro::Task<std::optional<QString>> readData(const QString &key);

    // The new value is visible to every reader at once; the task completes
    // when a save holding it has finished. A failed save is logged (key name
    // only) and otherwise ignored: the value then lives in memory for this
    // run and is saved again with the next change. Use tryWriteData to learn
    // whether it reached the disk.
    static QCoro::Task<void> writeData(const QString &key, const QString &value);
    static QCoro::Task<bool> tryWriteData(const QString &key, const QString &value);
    // Removes the key; a key that is not there costs no save.
    static QCoro::Task<void> removeData(const QString &key);

    // Removes every key except the unsent listen records ("offlineListensData-…"):
    // those are paid listens that the player still has to upload, so a logout
    // must not destroy them. The cached replies' files go too. False when the
    // emptied store could not be saved or a cached reply's file stayed.
    static QCoro::Task<bool> clearAllData();

    // The same as readData without a coroutine: the store lives in memory.
    static std::optional<QString> readDataNow(const QString &key);
    static QStringList keys();

    // Keys that clearAllData leaves in place.
    static bool survivesClear(const QString &key);

    // Where the store lives: <AppDataLocation>/preferences.json.
    static QString filePath();

    // Blocks until every save scheduled so far has finished.
    static void waitForSaves();

    // Times the file was written by this process.
    static quint64 fileWritesForTesting();

    // Forgets the in-memory copy so that the next use reads the file again,
    // as a new process would. Waits for pending saves first.
    static void reloadForTesting();
};
