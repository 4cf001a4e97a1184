/*
 * Works out what the video and drop sheets draw at their top, and runs their few rows. A new
 * listing goes through deriveState to initVisuals, which numbers the search and starts the sheet's
 * findVisual; that asks the server about candidate addresses and publishes the outcome through
 * setVisual. Every await may outlast the model or the listing, so the code after one checks
 * isCurrent, or a QPointer, before it touches members.
 */
#include "components/shared/dropups/media_action_dropups/inline_visual_dropup_model.h"

#include "common/services/platform_config.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

using namespace MediaSheet;

// ---- the visual ----

QString InlineVisualDropupModel::visualSource() const
{
    // No address stays an empty string instead of being formatted into one.
    return m_address.isEmpty() ? QString() : Formatters::formatMediaResourceUrl(m_address);
}

void InlineVisualDropupModel::deriveState() { initVisuals(); } // started, not awaited

QCoro::Task<void> InlineVisualDropupModel::initVisuals()
{
    // Raising the number first makes older searches stale. If search 1 is still waiting when a new
    // listing starts search 2, isCurrent(self, 1) turns false and the late answer is dropped.
    co_await findVisual(++m_generation);
}

bool InlineVisualDropupModel::isCurrent(const QPointer<InlineVisualDropupModel> &self, quint64 generation)
{
    // The pointer is tested first because the model may have been destroyed during the await.
    return self && !self->isDisposed() && self->m_generation == generation;
}

void InlineVisualDropupModel::setVisual(bool hasVisual, bool isImage, bool isVideo, const QString &address)
{
    m_hasVisual = hasVisual;
    m_isImage = isImage;
    m_isVideo = isVideo;
    m_address = address;
    // One signal after all four fields are set, so the view never reads a mixture of two visuals.
    Q_EMIT visualChanged();
}

void InlineVisualDropupModel::setImageFlag(bool isImage)
{
    // The other three fields keep their values until the search ends with setVisual.
    m_isImage = isImage;
    Q_EMIT visualChanged();
}

// ---- video ----

QString VideoActionsDropupModel::view() { return QStringLiteral("VideoActionsDropupWidget"); }

DropupWidget VideoActionsDropupModel::widget(const QJsonObject &listing)
{
    return DropupWidget::named(view(), {{QStringLiteral("listing"), listing.toVariantMap()}});
}

void VideoActionsDropupModel::deriveState()
{
    m_isLiked = MediaActionSets::playableLiked(MediaActionSets::Playable::Video, entity());
    // The base version starts the search; without this call the sheet would never look for its
    // visual.
    InlineVisualDropupModel::deriveState();
}

QCoro::Task<void> VideoActionsDropupModel::findVisual(quint64 generation)
{
    QPointer<InlineVisualDropupModel> self(this);
    const QJsonObject video = entity();
    // contains() is also true for a null value. A listing whose only key is a null embed_id passes
    // here, gets no candidate below and ends without a visual all the same.
    if (!video.contains(QLatin1String("is_s3_video")) && !video.contains(QLatin1String("embed_id"))) {
        setVisual(false, false, false, QString());
        co_return;
    }
    QString candidate;
    // An uploaded video takes precedence: with is_s3_video true, embed_id is not looked at even
    // when present.
    if (isTrue(video, QStringLiteral("is_s3_video"))) {
        candidate = text(video, QStringLiteral("s3_video_url"));
    } else if (video.value(QLatin1String("embed_id")).isString()) {
        candidate = co_await ThumbnailUtils::getYouTubeVideoThumbnailUrl(text(video, QStringLiteral("embed_id")));
        if (!isCurrent(self, generation))
            co_return;
    }
    if (candidate.isEmpty()) {
        setVisual(false, false, false, QString());
        co_return;
    }
    // For an embedded video the candidate is its thumbnail, for an uploaded one the video's own
    // address, so this check is what tells a still picture from a playable file.
    const bool image = co_await Utils::isImageUrlHeaderCheck(candidate);
    if (!isCurrent(self, generation))
        co_return;
    // Whatever is not an image plays as a video.
    setVisual(true, image, !image, candidate);
}

QList<MediaActionRow> VideoActionsDropupModel::buildRows() const { return MediaActionSets::videoRows(m_isLiked); }

QCoro::Task<void> VideoActionsDropupModel::runAction(QString key)
{
    QPointer<VideoActionsDropupModel> self(this);
    // Read before the await, because the player is told of the like even if the model is gone by
    // then.
    const QJsonValue id = entityId();
    if (key == QLatin1String("like")) {
        // No value means there is no new state to record, so the sheet and the player stay as they
        // were.
        const std::optional<bool> liked = co_await sendLike(m_isLiked);
        if (!liked)
            co_return;
        if (self && self->mounted()) {
            self->m_isLiked = *liked;
            self->refresh();
        }
        // No opener's callback and no event: a video's like tells only the player.
        MediaActionSets::storeLikeInPlayer(MediaActionSets::Playable::Video, id, *liked);
    } else if (key == QLatin1String("reviews")) {
        NavRequest::reviews(QStringLiteral("video"), id, entity(), listing()).push();
    }
}

// ---- collectible drop ----

QString CollectibleActionsDropupModel::view() { return QStringLiteral("CollectibleActionsDropupWidget"); }

DropupWidget CollectibleActionsDropupModel::widget(const QString &entityType, const QJsonObject &listing)
{
    return DropupWidget::named(view(), {{QStringLiteral("entityType"), entityType},
                                        {QStringLiteral("listing"), listing.toVariantMap()}});
}

QString CollectibleActionsDropupModel::shareLink() const
{
    const QString path = text(listing(), QStringLiteral("drop_url"));
    // A drop_url that is missing or empty leads to the home page.
    if (listing().contains(QLatin1String("drop_url")) && !path.isEmpty())
        return Utils::getFullLinkFromPath(path);
    // Reached by drops without a page of their own, so the share still has an address.
    return PlatformConfig::setting("PLATFORM_HOME_PAGE", PlatformConfig::origin());
}

QCoro::Task<void> InlineVisualDropupModel::findDropVisual(quint64 generation)
{
    QPointer<InlineVisualDropupModel> self(this);
    // The listing is copied before the first await, so all addresses below belong to the same drop
    // even if the sheet is given another one.
    const QJsonObject drop = listing();
    const QString thumbnail = text(drop, QStringLiteral("thumbnail"));
    const QString image = text(drop, QStringLiteral("image"));
    // The type decides, not the content: a null or missing thumbnail makes the image the
    // candidate, while any string thumbnail is chosen over it.
    const QString candidate = drop.value(QLatin1String("thumbnail")).isString() ? thumbnail : image;
    const QString candidateAddress = webMediaAddress(candidate);
    const QString imageAddress = webMediaAddress(image);
    // (Each co_await stands in a statement of its own: the compiler
    // mishandles one inside a short-circuit operator.)
    bool isImage = false;
    // An empty address sends no request and leaves the answer at false.
    if (!candidateAddress.isEmpty())
        isImage = co_await Utils::isImageUrlHeaderCheck(candidateAddress);
    if (!isCurrent(self, generation))
        co_return;
    setImageFlag(isImage);
    // The platform's placeholder artwork never counts as a visual.
    if (isImage && !Utils::isPlaceholderImagePath(candidate)) {
        setVisual(true, true, false, candidateAddress);
        co_return;
    }
    bool isVideo = false;
    // The image address is asked about here, not the thumbnail's. A drop with a placeholder
    // thumbnail and a video as its image fails the test above and is shown as a video.
    if (!imageAddress.isEmpty())
        isVideo = co_await Utils::isVideoUrlHeaderCheck(imageAddress);
    if (!isCurrent(self, generation))
        co_return;
    // Without a video the image flag keeps the first check's answer: a placeholder thumbnail ends
    // with isImage true but hasVisual false and no address, so hasVisual has to be read first.
    if (isVideo)
        setVisual(true, false, true, imageAddress);
    else
        setVisual(false, isImage, false, QString());
}

QCoro::Task<void> CollectibleActionsDropupModel::findVisual(quint64 generation) { co_await findDropVisual(generation); }

QList<MediaActionRow> CollectibleActionsDropupModel::buildRows() const
{
    // The first string is the key that runAction compares, so both must change together.
    return {{QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("ri-share-line")}};
}

QCoro::Task<void> CollectibleActionsDropupModel::runAction(QString key)
{
    if (key != QLatin1String("share"))
        co_return;
    // The qualification is needed because this class's static view(), which returns the sheet's
    // name, hides the one in FFModel.
    co_await showShareSheet(FFModel::view(), QStringLiteral("drop"), title(), shareLink(), true);
}
