/*
 * Keeps the live entries in memory and mirrors each change to an append-only file. open() replays
 * the frames into m_entries; put() and remove() go through append(), which changes the file first
 * and the map afterwards, so a failed write leaves the map as it was. m_length marks the end of
 * the good frames and is where the next one goes, while m_live is the part still in use; their
 * difference decides when compactIfDue() rewrites the file. m_open can be true while m_file is
 * closed, which means that no file exists yet.
 */
#include "common/services/object_db/box_file.h"

#include "common/services/object_db/errors.h"
#include "common/services/save_file_leftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcBoxFile, "ondrix.objectdb")

namespace objectdb {

namespace {
// ReadWrite creates a missing file and keeps the content of an existing one. open() therefore
// tests for the file first, so that merely opening a box creates nothing.
constexpr QIODevice::OpenMode kMode = QIODevice::ReadWrite | QIODevice::Unbuffered;
}

BoxFile::BoxFile(const QString &path, StorageOptions options) : m_path(path), m_options(options) {}

BoxFile::~BoxFile()
{
    close();
}

void BoxFile::open()
{
    if (isOpen())
        return;
    m_file.setFileName(m_path);
    // A compaction cut short leaves its temporary beside the box.
    SaveFileLeftovers::removeFor(m_path);
    QByteArray data;
    if (QFileInfo::exists(m_path)) {
        openHandle();
        data = m_file.readAll();
        if (m_file.error() != QFileDevice::NoError) {
            // The message is fetched before close(), which clears it.
            const QString why = m_file.errorString();
            m_file.close();
            throw Error::io(QStringLiteral("Cannot read %1: %2").arg(m_path, why));
        }
    }
    m_open = true;

    m_entries.clear();
    m_live = 0;
    const frame::ParseResult parsed = frame::parse(data);
    for (const frame::Frame &f : parsed.frames) {
        // Later frames win, and a frame without a value deletes its key. Frames of 40 and 50 bytes
        // for one key and then a 20-byte deletion leave m_live at 0, with all 110 bytes dead, the
        // deletion included.
        auto it = m_entries.find(f.key);
        if (it != m_entries.end()) {
            m_live -= it->second.frameLength;
            m_entries.erase(it);
        }
        if (f.value) {
            m_entries.emplace(f.key, Entry{*f.value, f.length});
            m_live += f.length;
        }
    }
    m_length = parsed.validLength;
    m_damagedTail = data.size() - parsed.validLength;
    if (m_damagedTail > 0)
        qCWarning(lcBoxFile) << "Box file" << m_path << "is damaged at byte" << m_length << ";"
                             << m_damagedTail << "bytes from there on are not read";
    compactIfDue();
}

// The entries stay in memory until the next open() clears them, so contains() and keys() still
// answer after closing.
void BoxFile::close()
{
    m_file.close();
    m_open = false;
}

void BoxFile::requireOpen() const
{
    if (!isOpen())
        throw Error::usage(QStringLiteral("The box file %1 is closed").arg(m_path));
}

std::optional<QByteArray> BoxFile::value(const Key &key) const
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    return it->second.value;
}

QList<Key> BoxFile::keys() const
{
    QList<Key> out;
    out.reserve(qsizetype(m_entries.size()));
    for (const auto &[key, entry] : m_entries)
        out.append(key);
    return out;
}

void BoxFile::put(const Key &key, const QByteArray &encodedValue)
{
    append(key, encodedValue);
}

void BoxFile::remove(const Key &key)
{
    requireOpen();
    // Deleting an absent key would only add a dead frame.
    if (!contains(key))
        return;
    append(key, std::nullopt);
}

void BoxFile::clear()
{
    requireOpen();
    // A box without entries can still hold dead frames or a damaged tail, so only a file empty in
    // all three respects is left alone.
    if (!m_file.isOpen() || (m_entries.empty() && m_length == 0 && m_damagedTail == 0))
        return;
    rewrite(QByteArray());
    m_entries.clear();
    m_live = 0;
}

void BoxFile::cutDamagedTail()
{
    if (m_damagedTail == 0)
        return;
    if (!m_file.resize(m_length))
        throw Error::io(QStringLiteral("Cannot cut the damaged end off %1: %2")
                            .arg(m_path, m_file.errorString()));
    qCWarning(lcBoxFile) << "Cut" << m_damagedTail << "damaged bytes off" << m_path;
    m_damagedTail = 0;
}

bool BoxFile::syncToDisk()
{
#if defined(Q_OS_WIN)
    return ::_commit(m_file.handle()) == 0;
#else
    return ::fsync(m_file.handle()) == 0;
#endif
}

// The order matters: encoding can throw before the file is touched, the damaged tail goes before
// the new frame is placed at m_length, and the counters move only once the write, and the sync if
// asked for, succeeded.
void BoxFile::append(const Key &key, const std::optional<QByteArray> &value)
{
    requireOpen();
    const QByteArray bytes = frame::encode(key, value);
    if (!m_file.isOpen())
        openHandle();
    cutDamagedTail();

    bool ok = m_file.seek(m_length) && m_file.write(bytes) == bytes.size() && m_file.flush();
    if (ok && m_options.durability == Durability::Sync)
        ok = syncToDisk();
    if (!ok) {
        const QString why = m_file.errorString();
        // Take back a partly written frame; failing that, the next append cuts it.
        if (!m_file.resize(m_length))
            m_damagedTail = qMax<qint64>(m_file.size() - m_length, 1);
        throw Error::io(QStringLiteral("Cannot write to %1: %2").arg(m_path, why));
    }
    m_length += bytes.size();

    // Replacing a 100-byte frame with a 60-byte one takes a file of length 100 to 160, with 60
    // bytes live and 100 dead.
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        m_live -= it->second.frameLength;
        m_entries.erase(it);
    }
    if (value) {
        m_entries.emplace(key, Entry{*value, bytes.size()});
        m_live += bytes.size();
    }
    compactIfDue();
}

void BoxFile::openHandle()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error::io(QStringLiteral("Cannot create the folder %1").arg(folder));
    if (!m_file.open(kMode))
        throw Error::io(QStringLiteral("Cannot open %1: %2").arg(m_path, m_file.errorString()));
}

void BoxFile::rewrite(const QByteArray &bytes)
{
    // Windows does not replace a file that is held open; let go of it first.
    m_file.close();
    QSaveFile out(m_path);
    const bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    const QString why = out.errorString();
    // The handle is reopened whether or not the swap worked. If it failed, the old file is still
    // in place and m_length still describes it, so the error is thrown only once the box is usable
    // again.
    try {
        openHandle();
    } catch (const Error &) {
        m_open = false; // nothing can be written now; later calls say the box is closed
        throw;
    }
    if (!ok)
        throw Error::io(QStringLiteral("Cannot rewrite %1: %2").arg(m_path, why));
    m_length = bytes.size();
    m_damagedTail = 0;
}

void BoxFile::compact()
{
    requireOpen();
    if (!m_file.isOpen())
        return; // no file yet
    QByteArray bytes;
    bytes.reserve(m_live);
    for (const auto &[key, entry] : m_entries)
        bytes.append(frame::encode(key, entry.value));
    rewrite(bytes);
    // Only live frames are left. Each entry keeps its old frameLength, which relies on
    // frame::encode() giving the same length for the same key and value.
    m_live = m_length;
    ++m_compactions;
}

void BoxFile::compactIfDue()
{
    // With the default policy and one entry of 10,000 bytes, four rewrites make 40,000 dead bytes,
    // which is not more than 4 times the live ones; the fifth makes 50,000 and compacts.
    if (!m_options.compaction.shouldCompact(m_live, deadBytes()))
        return;
    try {
        compact();
    } catch (const Error &e) {
        // The change itself is stored; a later change tries again.
        qCWarning(lcBoxFile) << "Compaction failed:" << e.message();
    }
}

} // namespace objectdb
