// The media kinds told by a name alone: no request, no file.
#include "common/utils/utils_media.h"

#include "common/constants/constants.h"

#include <QStringList>

namespace {

// The dot joined in front keeps names that merely end in the same letters from matching: with
// "png" in the list, "a.PNG" matches and "mypng" does not. An address that carries a query after
// the extension, such as "a.png?x=1", fails.
bool endsWithExtensionOf(const QString &address, const QStringList &extensions)
{
    const QString lower = address.toLower();
    for (const QString &extension : extensions) {
        if (lower.endsWith(QLatin1Char('.') + extension.toLower()))
            return true;
    }
    return false;
}

} // namespace

namespace Utils {

bool isImagePathSVG(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Trimming comes before the suffix test, so a trailing space or line break does not hide the
    // extension.
    return path.toLower().trimmed().endsWith(QLatin1String(".svg"));
}

bool isImageUrlExtensionCheck(const QString &address)
{
    return endsWithExtensionOf(address, FileExtensions::allImageExtensions());
}

bool isVideoUrlExtensionCheck(const QString &address)
{
    return endsWithExtensionOf(address, FileExtensions::allVideoExtensions());
}

bool isHLSFile(const QString &extension)
{
    return extension == QLatin1String(".m3u8") || extension == QLatin1String("m3u8")
        || extension == QLatin1String(".m3u") || extension == QLatin1String("m3u");
}

bool isPlaceholderImagePath(const QString &path)
{
    // A substring test, so a folder before the name or a query after it does not matter.
    return path.contains(QLatin1String("default-music-listing.svg"));
}

} // namespace Utils
