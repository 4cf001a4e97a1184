/*
 * Decides which visual a listing shows by running tests in a fixed order and stopping at the first
 * that fits; a default ListingVisual means that none did. An address is judged by its extension,
 * and one that this does not settle costs a HEAD request whose status and content type decide. The
 * state kept here is a count of the requests, raised in head().
 */
#include "components/shared/music/listing_visual_checks.h"

#include "common/services/api_service.h"
#include "common/services/reply_end.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>


namespace {

using Answer = ListingVisualChecks::Answer;

// Returned by reference so that head() can raise the count and clearForTesting() can reset it.
int &visualChecksRequests()
{
    static int requests = 0;
    return requests;
}

bool visualChecksIsHttp(const QUrl &url)
{
    // A relative address has an empty scheme and is turned away here, as are file: and data:
    // addresses.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

int ListingVisualChecks::requestCount() { return visualChecksRequests(); }

void ListingVisualChecks::clearForTesting() { visualChecksRequests() = 0; }

QCoro::Task<ListingVisualChecks::Answer> ListingVisualChecks::head(QString absoluteUrl)
{
    const QUrl url(absoluteUrl);
    // The default Answer has status 0, which check() takes as no match, and the request count
    // stays as it was.
    if (!url.isValid() || !visualChecksIsHttp(url))
        co_return Answer{};
    ++visualChecksRequests();
    // A plain request: no bearer token, no platform headers.
    QNetworkReply *reply = APIService::sendOnce(QNetworkRequest(url), "HEAD");
    APIService::getSharedDioCancelToken()->attach(reply);
    co_await ReplyEnd(reply);
    Answer answer;
    // Qt reports a 404 as an error too, so it leaves status 0 just like a lost connection.
    if (reply->error() == QNetworkReply::NoError) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->rawHeader("Content-Type");
    }
    // The coroutine may be resumed from one of the reply's own signals, so the reply must not be
    // deleted on the spot.
    reply->deleteLater();
    co_return answer;
}

QCoro::Task<bool> ListingVisualChecks::check(QString address, bool extensionMatches, QByteArray typePrefix)
{
    // A matching extension is believed without asking whether the file exists.
    if (extensionMatches)
        co_return true;
    if (address.isEmpty())
        co_return false;
    const Answer answer = co_await head(Formatters::imagePathToURL(address));
    // Only 200 counts, not other success codes such as 204. For the prefix "image/", "image/png"
    // passes and "application/octet-stream" does not.
    co_return answer.status == 200 && answer.contentType.startsWith(typePrefix);
}

QCoro::Task<bool> ListingVisualChecks::isImage(QString address)
{
    co_return co_await check(address, Utils::isImageUrlExtensionCheck(address), QByteArrayLiteral("image/"));
}

QCoro::Task<bool> ListingVisualChecks::isVideo(QString address)
{
    co_return co_await check(address, Utils::isVideoUrlExtensionCheck(address), QByteArrayLiteral("video/"));
}

QCoro::Task<QString> ListingVisualChecks::videoThumbnail(QString videoId)
{
    co_return co_await ThumbnailUtils::getYouTubeVideoThumbnailUrl(videoId);
}

// The source is taken by value because the coroutine reads it again after suspending, when a
// reference to the caller's object might dangle.
QCoro::Task<ListingVisual> ListingVisualChecks::resolve(Listing::VisualSource source)
{
    ListingVisual visual;
    if (source.videoEntity) {
        QString address = source.storedVideoUrl;
        // A stored address wins; the thumbnail is looked up only when there is none.
        if (address.isEmpty() && !source.embedId.isEmpty())
            address = co_await videoThumbnail(source.embedId);
        if (address.isEmpty())
            co_return visual;
        const bool image = co_await isImage(address);
        visual.hasVisual = true;
        visual.isImage = image;
        // No second request is made here: whatever is not shown to be an image, a failed HEAD
        // included, is handed out as a video.
        visual.isVideo = !image;
        visual.url = Formatters::imagePathToURL(address);
        co_return visual;
    }
    const bool image = !source.candidate.isEmpty() && co_await isImage(source.candidate);
    // A placeholder picture passes as an image but is not used, so the video test below still gets
    // its turn.
    if (image && !Utils::isPlaceholderImagePath(source.candidate)) {
        visual.hasVisual = true;
        visual.isImage = true;
        visual.url = Formatters::imagePathToURL(source.candidate);
        co_return visual;
    }
    if (!source.image.isEmpty() && co_await isVideo(source.image)) {
        visual.hasVisual = true;
        visual.isVideo = true;
        // Absolute before it reaches the player: a platform path is no address.
        visual.url = Formatters::imagePathToURL(source.image);
    }
    co_return visual;
}
