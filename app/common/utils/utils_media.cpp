/*
 * Finds out what a media address points to and fetches what is needed to show it. Image and video
 * checks first trust the file extension and ask the server with a HEAD request only when that does
 * not settle it. YouTube links are reduced to a video id using configurable domains, and
 * thumbnails are chosen by probing for the best size. Image files come from the default cache and
 * are decoded off the calling thread.
 */
#include "common/utils/utils_media.h"

#include "common/caching/default_cache_manager.h"
#include "common/constants/constants.h"
#include "common/services/api_service.h"
#include "common/services/platform_config.h"
#include "common/services/reply_end.h"
#include "common/utils/formatters.h"

#include <QCoroSignal>
#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The path segments as a URI reader gives them: decoded, without the
// leading "/", empty ones kept.
QStringList pathSegments(const QUrl &url)
{
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // Splitting an empty string would give one empty segment, so a bare host has to return an
    // empty list for the isEmpty checks of the callers to work.
    if (path.isEmpty())
        return {};
    return path.split(QLatin1Char('/'));
}

QString youTubeMainDomain()
{
    return PlatformConfig::setting("YOUTUBE_DOMAIN", QStringLiteral("youtube.com"));
}

QString youTubeShortLinkDomain()
{
    return PlatformConfig::setting("YOUTUBE_SHORT_LINK_DOMAIN", QStringLiteral("youtu.be"));
}

bool isHttpScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// HEAD request on the shared client without headers of its own; the status
// and content type of the answer (0 and empty on any error).
struct HeadAnswer {
    int status = 0;
    QByteArray contentType;
};

QCoro::Task<HeadAnswer> head(QUrl url, bool useSharedCancelToken)
{
    const QUrl address = url;
    // Refused before a request is made; the default answer with status 0 fails the callers' test
    // for 200.
    if (!address.isValid() || !isHttpScheme(address))
        co_return HeadAnswer{};
    QNetworkReply *reply = APIService::sendOnce(QNetworkRequest(address), "HEAD");
    // Attached before the await, so that cancelling the shared token can reach this request while
    // it is running.
    if (useSharedCancelToken)
        APIService::getSharedDioCancelToken()->attach(reply);
    co_await ReplyEnd(reply);
    HeadAnswer answer;
    if (reply->error() == QNetworkReply::NoError) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->rawHeader("Content-Type");
    }
    // The status and header are copied into the answer first, since the reply must not be read
    // once its deletion has been carried out.
    reply->deleteLater();
    co_return answer;
}

QCoro::Task<bool> headerCheck(QString address, bool extensionMatches, QByteArray typePrefix)
{
    // A matching extension answers without network traffic.
    if (extensionMatches)
        co_return true;
    const QByteArray prefix = typePrefix;
    const HeadAnswer answer = co_await head(QUrl(Formatters::formatMediaResourceUrl(address)), true);
    // Both conditions are needed: an error page may be served as an image, and a 200 may carry
    // HTML. With the prefix "image/", a type such as "image/png" passes.
    co_return answer.status == 200 && answer.contentType.startsWith(prefix);
}

} // namespace

namespace Utils {

QCoro::Task<bool> isImageUrlHeaderCheck(QString address)
{
    co_return co_await headerCheck(address, isImageUrlExtensionCheck(address), "image/");
}

QCoro::Task<bool> isVideoUrlHeaderCheck(QString address)
{
    co_return co_await headerCheck(address, isVideoUrlExtensionCheck(address), "video/");
}

std::optional<QString> extractYouTubeVideoId(const QString &link)
{
    const QUrl url(link);
    if (!url.isValid())
        return std::nullopt;
    const QString host = url.host();
    const QString shortDomain = youTubeShortLinkDomain();
    const QString mainDomain = youTubeMainDomain();
    const QStringList segments = pathSegments(url);

    if (!shortDomain.isEmpty() && host.contains(shortDomain)) {
        if (segments.isEmpty())
            return std::nullopt;
        const QString id = segments.first();
        return isValidVideoId(id) ? std::optional<QString>(id) : std::nullopt;
    }
    if (mainDomain.isEmpty() || !host.contains(mainDomain))
        return std::nullopt;
    // Watch pages carry the id in the query, and a missing or malformed "v" ends the search here
    // instead of falling through to the path.
    if (segments.contains(QStringLiteral("watch"))) {
        const QUrlQuery query(url);
        if (!query.hasQueryItem(QStringLiteral("v")))
            return std::nullopt;
        const QString id = query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        return isValidVideoId(id) ? std::optional<QString>(id) : std::nullopt;
    }
    // Other pages end in the id, as in "/embed/abcdefghijk". A trailing slash leaves an empty last
    // segment, which fails the check.
    if (!segments.isEmpty() && isValidVideoId(segments.last()))
        return segments.last();
    return std::nullopt;
}

bool isValidVideoId(const std::optional<QString> &id)
{
    // Static, so the pattern is built once. An absent id is rejected before matching.
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_-]{11}$"));
    return id && pattern.match(*id).hasMatch();
}

QCoro::Task<std::optional<QString>> downloadAndCacheImageAndGetFile(std::optional<QString> address)
{
    if (!address)
        co_return std::nullopt;
    const QString url = *address;
    co_return co_await DefaultCacheManager::instance().getSingleFile(url);
}

QCoro::Task<QImage> fileToUiImage(QString filePath)
{
    const QString path = filePath;
    // The path is captured by value because the lambda runs on a pool thread. QImage is used since
    // it may be created outside the GUI thread.
    QFuture<QImage> future = QtConcurrent::run([path] {
        QFile file(path);
        // A file that cannot be opened gives a null image, as does data that cannot be decoded;
        // callers can test with isNull().
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        return QImage::fromData(file.readAll());
    });
    // The watcher reports the end on this thread, also for a future that has
    // already finished; nothing can arrive before the await below.
    QFutureWatcher<QImage> watcher;
    watcher.setFuture(future);
    co_await qCoro(&watcher, &QFutureWatcherBase::finished);
    co_return future.result();
}

} // namespace Utils

QCoro::Task<QString> ThumbnailUtils::getYouTubeVideoThumbnailUrl(QString videoId)
{
    const QString origin = PlatformConfig::setting("YOUTUBE_THUMBNAIL_ORIGIN", QStringLiteral("https://img.youtube.com"));
    // One path segment, whatever the caller passed.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(videoId));
    const QString best = origin + QStringLiteral("/vi/") + id + QStringLiteral("/maxresdefault.jpg");
    const QString fallback = origin + QStringLiteral("/vi/") + id + QStringLiteral("/hqdefault.jpg");
    // Not tied to the shared token, so cancelling the media checks leaves this probe running.
    const HeadAnswer answer = co_await head(QUrl(best), false);
    // A failed probe also picks the smaller picture, and that address is returned without being
    // checked itself.
    co_return answer.status == 200 ? best : fallback;
}
