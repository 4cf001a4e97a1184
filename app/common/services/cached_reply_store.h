#pragma once
// Cached platform replies (home sections, discover and library preloads,
// wallet and own-profile data) that let screens show their last data before
// the network answers. They live in the per-user cache folder, one file per
// key, not in the preferences file: each change writes its own key alone.
//
// Each file is written atomically (QSaveFile). The folder is bounded in
// bytes: past the bound, the entries written longest ago are removed first.
// A file holds the key, percent-encoded, on its first line, then the value;
// its name is a hash of the key.
//
// Usable from any thread. StandardStorageService routes the keys here; every
// caller keeps using it.

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class CachedReplyStore {
public:
    // Keys that hold cached replies.
    static bool isCachedReplyKey(const QString &key);

    static std::optional<QString> read(const QString &key);
    // Visible to readers at once; completes when the file is written (true)
    // or could not be (false: the value stays readable for this run).
    static QCoro::Task<bool> write(const QString &key, const QString &value);
    static QCoro::Task<bool> remove(const QString &key);
    // Every key goes, the files with them. False when a file stayed.
    static QCoro::Task<bool> clear();
    static QStringList keys();

    // Writes done synchronously, for moving existing values over at start.
    static bool writeNow(const QString &key, const QString &value);

    // <CacheLocation>/replies
    static QString folder();
    // Bytes the folder's entries may take together.
    static constexpr qint64 kDefaultMaxBytes = 8LL * 1024 * 1024;
    static void setMaxBytesForTesting(qint64 bytes);
    static qint64 totalBytes();

    static void waitForWrites();
    // Forgets what is known in memory, as a new process would.
    static void reloadForTesting();
};
