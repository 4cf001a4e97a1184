#pragma once
// Media addresses and files: image and video kinds by extension or by asking
// the server, the video service's ids and thumbnails, cached image files.

#include <QCoroTask>
#include <QImage>
#include <QString>

#include <optional>

namespace Utils {

// ---- media type tests ----

// The path, lower-cased and trimmed, ends with ".svg".
bool isImagePathSVG(const QString &path);
// The lower-cased address ends with "." and one of the image (video) extensions.
bool isImageUrlExtensionCheck(const QString &address);
bool isVideoUrlExtensionCheck(const QString &address);
// ".m3u8", "m3u8", ".m3u" or "m3u", exactly.
bool isHLSFile(const QString &extension);
// The platform's placeholder artwork.
bool isPlaceholderImagePath(const QString &path);
// The extension test first; otherwise a HEAD request for the address (made
// absolute on the platform origin) answers: status 200 with a content type
// "image/..." ("video/..."). Errors and a logout's cancellation give false.
QCoro::Task<bool> isImageUrlHeaderCheck(QString address);
QCoro::Task<bool> isVideoUrlHeaderCheck(QString address);

// ---- video service ----

// The video id of a YouTube watch, embed or short link; none for anything else.
std::optional<QString> extractYouTubeVideoId(const QString &link);
// Eleven letters, digits, "_" or "-".
bool isValidVideoId(const std::optional<QString> &id);

// ---- files and images ----

// The local file of the address from the default file cache, downloaded
// first when needed; none for no address and on any error.
QCoro::Task<std::optional<QString>> downloadAndCacheImageAndGetFile(std::optional<QString> address);

// The image in the file; a null image when it cannot be read or decoded.
// Decoding runs off the UI thread.
QCoro::Task<QImage> fileToUiImage(QString filePath);

} // namespace Utils

class ThumbnailUtils {
public:
    // The video's maximum-resolution thumbnail when the thumbnail host has one
    // (HEAD status 200), else its high-quality one.
    static QCoro::Task<QString> getYouTubeVideoThumbnailUrl(QString videoId);
};
