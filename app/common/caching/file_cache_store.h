#pragma once
// A folder of cached files in the per-user cache location and its index: each
// entry maps a key (an address) to one file of the folder, with the time it was
// last used and the time it stays valid. The index is JSON, written atomically;
// entries not used within the stale period and, beyond the size limit, the
// least recently used ones are removed with their files. A lookup whose file
// has gone (removed by hand, a cleaner, a full disk) is no entry.
//
// The store only keeps bytes it is given; fetching is its users' business.
// UI thread only; stores live for the process.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

struct FileCacheEntry {
    QString key;
    QString filePath;      // absolute
    qint64 validTillMs = 0; // since the epoch
    qint64 touchedMs = 0;   // last use, since the epoch
    bool operator==(const FileCacheEntry &) const = default;
};

class FileCacheStore {
public:
    struct Config {
        // Folder of the files, inside the per-user cache location.
        QString folderName;
        // The index: a path relative to the cache location.
        QString indexFileName;
        int maxObjects = 200;
        qint64 stalePeriodMs = 30LL * 24 * 60 * 60 * 1000;
    };

    explicit FileCacheStore(Config config);

    QString folder() const;
    QString indexPath() const;

    // The entry of `key` whose file exists; none otherwise (a vanished file
    // drops its entry). `touch` counts the lookup as a use of the file.
    std::optional<FileCacheEntry> entry(const QString &key, bool touch);
    // Stores `bytes` under `key` as a new file "<unique name>[.<extension>]",
    // replacing the key's earlier file; the index is saved before it returns.
    // None when the file or the index cannot be written (nothing is kept then).
    std::optional<FileCacheEntry> put(const QString &key, const QByteArray &bytes,
                                      const QString &extension, qint64 validForMs);
    void remove(const QString &key);
    int count();

    // Writes a pending index update (uses are saved shortly after, not at once).
    void flush();
    // Forgets the index (as a new process would) without touching the files.
    void reloadForTesting();

    // A plain file extension: 1 to 8 letters or digits.
    static bool isPlainExtension(const QString &extension);

private:
    struct Record {
        QString fileName;
        qint64 validTillMs = 0;
        qint64 touchedMs = 0;
    };

    void load();
    bool save();
    void scheduleSave();
    void removeStale(qint64 now);
    void evictBeyondLimit();
    void removeFile(const QString &fileName) const;
    // Use times never repeat, so the order of use is exact.
    qint64 nextUseTime();

    Config m_config;
    bool m_loaded = false;
    bool m_saveScheduled = false;
    bool m_dirty = false;
    qint64 m_lastUse = 0;
    QHash<QString, Record> m_records;
};
