/*
 * Recognises the temporaries of unfinished saves by name alone and deletes them. removeFor narrows
 * removeIn to one target; removeIn lists the folder, cuts the suffix off each candidate and asks
 * the predicate about the name that remains. The temporary of a running save would match too,
 * which is why the calls must come before saving starts.
 */
#include "common/services/save_file_leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSaveLeftovers, "ondrix.storage.leftovers")

namespace {

constexpr qsizetype kTempSuffixLength = 7; // ".XXXXXX"

bool isSuffix(QStringView suffix)
{
    if (suffix.size() != kTempSuffixLength || suffix.front() != QLatin1Char('.'))
        return false;
    for (const QChar c : suffix.sliced(1)) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')))
            return false;
    }
    return true;
}

bool removeOne(const QDir &folder, const QString &name)
{
    if (QFile::remove(folder.filePath(name))) {
        qCInfo(lcSaveLeftovers) << "removed the temporary of an unfinished save:" << folder.filePath(name);
        return true;
    }
    qCWarning(lcSaveLeftovers) << "cannot remove the temporary of an unfinished save:" << folder.filePath(name);
    return false;
}

} // namespace

bool SaveFileLeftovers::isTemporaryOf(const QString &name, const QString &targetName)
{
    // The size test precedes sliced() to keep it in range: "a.json.Ab12Cd" has 13 characters, 6
    // for the target and 7 for the suffix.
    return !targetName.isEmpty() && name.size() == targetName.size() + kTempSuffixLength && name.startsWith(targetName)
        && isSuffix(QStringView(name).sliced(targetName.size()));
}

int SaveFileLeftovers::removeFor(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QString targetName = target.fileName();
    return removeIn(target.absolutePath(), [&targetName](const QString &name) { return name == targetName; });
}

int SaveFileLeftovers::removeIn(const QString &folder, const std::function<bool(const QString &)> &isTarget)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        // A name that is all suffix, such as ".bashrc", would leave an empty target name, so it is
        // skipped.
        if (name.size() <= kTempSuffixLength || !isSuffix(QStringView(name).last(kTempSuffixLength)))
            continue;
        // A file that cannot be removed is logged but not counted, and the loop goes on.
        if (isTarget(name.first(name.size() - kTempSuffixLength)) && removeOne(dir, name))
            ++removed;
    }
    return removed;
}
