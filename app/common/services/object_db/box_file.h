#pragma once
// One box on disk: a file of frames (see frame.h) and the live entries read
// from it, each kept as its encoded value.
//
// Every change appends one frame and flushes it to the operating system, so a
// crash of the program loses at most the write in progress (Durability::Sync
// also forces it to the disk). Reading stops at the first bad frame; the bytes
// from there on are cut off before the next append, so new frames never hide
// behind damage where no later reader would find them.
//
// Compaction rewrites the live entries to a new file and swaps it in
// atomically (QSaveFile, which also forces the new file to the disk). It runs
// after a change, or at opening, when the frames of replaced and deleted
// entries take at least `minDeadBytes` and more than `deadToLiveRatio` times
// the live frames. A draft box holds one large entry rewritten on every edit:
// with a ratio of 1 every second save paid for a rewrite and its sync to the
// disk, several times the cost of the append; at 4 one save in five does, and
// a box stays under about five times its live size.

#include "common/services/object_db/frame.h"
#include "common/services/object_db/value.h"

#include <QFile>
#include <QString>
#include <map>

namespace objectdb {

enum class Durability {
    Flush, // to the operating system: survives a crash of the program
    Sync,  // also to the disk: survives a crash of the system, slower
};

struct CompactionPolicy {
    qint64 minDeadBytes = 32 * 1024;
    double deadToLiveRatio = 4.0;

    bool shouldCompact(qint64 liveBytes, qint64 deadBytes) const
    {
        return deadBytes > 0 && deadBytes >= minDeadBytes && double(deadBytes) > deadToLiveRatio * double(liveBytes);
    }
};

struct StorageOptions {
    CompactionPolicy compaction;
    Durability durability = Durability::Flush;
};

class BoxFile {
public:
    BoxFile(const QString &path, StorageOptions options);
    ~BoxFile();
    BoxFile(const BoxFile &) = delete;
    BoxFile &operator=(const BoxFile &) = delete;

    QString path() const { return m_path; }
    // Reads the frames of the file. A missing file is an empty box; it is
    // made (with its folder) by the first write. Throws an I/O error.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    bool contains(const Key &key) const { return m_entries.count(key) != 0; }
    // The encoded value under `key`, none when absent.
    std::optional<QByteArray> value(const Key &key) const;
    QList<Key> keys() const;
    int count() const { return int(m_entries.size()); }

    // Throw a usage error (closed file, bad key) or an I/O error; after a
    // failure the entries are as before.
    void put(const Key &key, const QByteArray &encodedValue);
    void remove(const Key &key);
    void clear();
    void compact();

    // Bytes of good frames, of live ones among them, and of replaced or
    // deleted ones.
    qint64 length() const { return m_length; }
    qint64 liveBytes() const { return m_live; }
    qint64 deadBytes() const { return m_length - m_live; }
    // Bytes after the last good frame, found at opening and not cut off yet.
    qint64 damagedTailBytes() const { return m_damagedTail; }
    int compactions() const { return m_compactions; }

private:
    struct Entry {
        QByteArray value;
        qint64 frameLength = 0;
    };

    void requireOpen() const;
    void append(const Key &key, const std::optional<QByteArray> &value);
    void cutDamagedTail();
    bool syncToDisk();
    void rewrite(const QByteArray &bytes);
    void compactIfDue();
    void openHandle();

    QString m_path;
    StorageOptions m_options;
    QFile m_file; // open once the file exists
    bool m_open = false;
    std::map<Key, Entry> m_entries;
    qint64 m_length = 0;
    qint64 m_live = 0;
    qint64 m_damagedTail = 0;
    int m_compactions = 0;
};

} // namespace objectdb
