#include "components/shared/music/listing_visual_checks.h"

#include "common/services/api_service.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QUrl>

#include <memory>

namespace {

using Answer = ListingVisualChecks::Answer;

struct VisualCheckStore {
    QHash<QString, Answer> answers;
    QList<QString> order; // oldest first
    QHash<QString, QFuture<Answer>> running;
    QHash<QString, QString> thumbnails;
    int requests = 0;
};

VisualCheckStore &visualChecksStore()
{
    static VisualCheckStore s;
    return s;
}

void visualChecksKeep(const QString &url, const Answer &answer)
{
    VisualCheckStore &s = visualChecksStore();
    if (!s.answers.contains(url))
        s.order.append(url);
    s.answers.insert(url, answer);
    while (s.order.size() > ListingVisualChecks::kMaxEntries)
        s.answers.remove(s.order.takeFirst());
}

bool visualChecksIsHttp(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

int ListingVisualChecks::requestCount() { return visualChecksStore().requests; }

void ListingVisualChecks::clearForTesting()
{
    VisualCheckStore &s = visualChecksStore();
    s.answers.clear();
    s.order.clear();
    s.thumbnails.clear();
    s.requests = 0;
}

QCoro::Task<ListingVisualChecks::Answer> ListingVisualChecks::head(QString absoluteUrl)
{
    VisualCheckStore &s = visualChecksStore();
    if (const auto it = s.answers.constFind(absoluteUrl); it != s.answers.cend())
        co_return *it;
    if (const auto it = s.running.constFind(absoluteUrl); it != s.running.cend()) {
        const QFuture<Answer> joined = *it;
        co_return co_await joined;
    }
    const QUrl url(absoluteUrl);
    if (!url.isValid() || !visualChecksIsHttp(url))
        co_return Answer{};

    auto promise = std::make_shared<QPromise<Answer>>();
    promise->start();
    s.running.insert(absoluteUrl, promise->future());
    ++s.requests;
    // A plain request: no bearer token, no platform headers.
    QNetworkReply *reply = APIService::httpClient()->head(QNetworkRequest(url));
    APIService::getSharedDioCancelToken()->attach(reply);
    co_await reply;
    Answer answer;
    if (reply->error() == QNetworkReply::NoError) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->rawHeader("Content-Type");
    }
    reply->deleteLater();
    visualChecksStore().running.remove(absoluteUrl);
    if (answer.status != 0)
        visualChecksKeep(absoluteUrl, answer);
    promise->addResult(answer);
    promise->finish();
    co_return answer;
}

QCoro::Task<bool> ListingVisualChecks::check(QString address, bool extensionMatches, QByteArray typePrefix)
{
    if (extensionMatches)
        co_return true;
    if (address.isEmpty())
        co_return false;
    const Answer answer = co_await head(Formatters::imagePathToURL(address));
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
    VisualCheckStore &s = visualChecksStore();
    if (const auto it = s.thumbnails.constFind(videoId); it != s.thumbnails.cend())
        co_return *it;
    const QString url = co_await ThumbnailUtils::getYouTubeVideoThumbnailUrl(videoId);
    visualChecksStore().thumbnails.insert(videoId, url);
    co_return url;
}

QCoro::Task<ListingVisual> ListingVisualChecks::resolve(Listing::VisualSource source)
{
    ListingVisual visual;
    if (source.videoEntity) {
        QString address = source.storedVideoUrl;
        if (address.isEmpty() && !source.embedId.isEmpty())
            address = co_await videoThumbnail(source.embedId);
        if (address.isEmpty())
            co_return visual;
        const bool image = co_await isImage(address);
        visual.hasVisual = true;
        visual.isImage = image;
        visual.isVideo = !image;
        visual.url = Formatters::imagePathToURL(address);
        co_return visual;
    }
    const bool image = !source.candidate.isEmpty() && co_await isImage(source.candidate);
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
