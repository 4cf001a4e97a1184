/*
 * Picks a MIME type from the name's extension alone, so the file is not opened and need not exist.
 */
#include "common/utils/mime_utils.h"

#include <QMimeDatabase>

namespace Utils {
QString getFileMimeType(const QString &fileName)
{
    static const QString unknown = QStringLiteral("text/plain; charset=UTF-8");
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == fileName.size() - 1)
        return unknown;
    const QString extension = fileName.mid(dot + 1).toLower();
    static const QMimeDatabase db;
    // Only the last extension counts: "archive.tar.gz" is looked up as "file.gz".
    const QMimeType type =
        db.mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return unknown;
    return type.name();
}
} // namespace Utils
